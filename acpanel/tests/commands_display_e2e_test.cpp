// Display bitmaps through the exports against a simulated panel: frames
// built from a small index and font file, or from hex, sent in six passes
// with their counters or blocks; refused frames sent again, a silent panel,
// and a short reply that ends the call at once. A whole transfer takes six
// seconds, so each case here is one transfer.
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "acpanel/tests/panel_e2e_fixture.h"

namespace acpanel_e2e {
namespace {

constexpr int kPort = 7;
constexpr std::uint8_t kAddress = 12;

using Bitmap = Bytes;  // 16 bytes

// An index file and a font file in a folder of their own, removed at the end.
// One-byte characters: 'A' at index offset 1 (glyph 0) and again at 9, 'b'
// at 7 (glyph 3). The two-byte character B0 A1 at offset 200 (glyph 100,
// font bytes 1680-1711) and again at 202.
class FontFiles {
 public:
  FontFiles() {
    std::string pattern = "/tmp/panel_font_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    Bytes index(210, 0);
    index[1] = 'A';
    index[7] = 'b';
    index[9] = 'A';
    index[200] = 0xB0;
    index[201] = 0xA1;
    index[202] = 0xB0;
    index[203] = 0xA1;
    font_.resize(1760);
    for (std::size_t i = 0; i < font_.size(); ++i) font_[i] = static_cast<std::uint8_t>(i * 7 + 3);
    write(indexPath(), index);
    write(fontPath(), font_);
  }
  ~FontFiles() {
    ::unlink(indexPath().c_str());
    ::unlink(fontPath().c_str());
    ::rmdir(folder_.c_str());
  }
  std::string indexPath() const { return folder_ + "/index.bin"; }
  std::string fontPath() const { return folder_ + "/font.bin"; }
  Bitmap font(std::size_t from) const { return Bitmap(font_.begin() + from, font_.begin() + from + 16); }
  // The two halves of the 32-byte glyph at `from`: bytes 0-7 with 16-23, then 8-15 with 24-31.
  Bitmap half(std::size_t from, int which) const {
    Bitmap out(font_.begin() + from + 8 * which, font_.begin() + from + 8 * which + 8);
    out.insert(out.end(), font_.begin() + from + 16 + 8 * which, font_.begin() + from + 24 + 8 * which);
    return out;
  }

 private:
  static void write(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::string folder_;
  Bytes font_;
};

const Bitmap kBlank(16, 0);

// A bitmap frame as the library sends it: 16 bitmap bytes, counter or block, the value.
Bytes bitmapFrame(std::uint8_t command, const Bitmap& bitmap, std::uint8_t mark, int value = -1) {
  Bytes data = bitmap;
  data.push_back(mark);
  if (value >= 0) data.push_back(static_cast<std::uint8_t>(value));
  return panelFrame(kAddress, command, data);
}

Bytes concatenated(const std::vector<Bytes>& frames) {
  Bytes out;
  for (const auto& f : frames) out.insert(out.end(), f.begin(), f.end());
  return out;
}

TEST(CommandsDisplay, TextBitmapsGoFromTheFontFilesInSixPasses) {
  FontFiles files;
  PanelTestLine com7(kPort, {panelAt(kAddress)});
  ASSERT_EQ(openPort(kPort), ACP_OPENED);

  CallerBuffer buffer(kPort, kAddress);
  EXPECT_EQ(set_chinese(buffer.data(), "Ab\xB0\xA1", files.indexPath().c_str(), files.fontPath().c_str()),
            ACP_SUCCESS);
  EXPECT_EQ(buffer.result(), padded("FB"));
  EXPECT_TRUE(buffer.guardIntact());

  const std::vector<Bitmap> bitmaps{files.font(0), files.font(48), files.half(1680, 0), files.half(1680, 1)};
  std::vector<Bytes> pass;
  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    pass.push_back(bitmapFrame(0xCC, bitmaps[i], static_cast<std::uint8_t>(i)));
  }
  pass.push_back(bitmapFrame(0xCC, kBlank, 0xFF));
  const Bytes expected = repeated(concatenated(pass), 6);
  EXPECT_EQ(receivedOnce(com7.line(), expected.size()), expected);

  const PanelState state = com7.panel(kAddress).snapshot();
  ASSERT_EQ(state.transfers.size(), 6u);
  for (const auto& t : state.transfers) {
    EXPECT_EQ(t.command, 0xCC);
    EXPECT_EQ(t.frames, bitmaps);
    EXPECT_EQ(t.counters, (Bytes{0, 1, 2, 3, 0xFF}));
    EXPECT_TRUE(t.closed);
  }
}

TEST(CommandsDisplay, StatusBitmapsCarryTheValueAndARejectedFrameIsSentAgain) {
  FontFiles files;
  PanelTestLine com7(kPort, {panelAt(kAddress)});
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  // The first frame is rejected twice; its third sending is taken.
  com7.panel(kAddress).faults().refusal.arm(0xFA, 2, 0xAE);

  CallerBuffer buffer(kPort, kAddress);
  EXPECT_EQ(set_stast(buffer.data(), "36", "A", files.indexPath().c_str(), files.fontPath().c_str()), ACP_SUCCESS);
  EXPECT_EQ(buffer.result(), padded("FB"));
  EXPECT_TRUE(buffer.guardIntact());

  const Bytes letter = bitmapFrame(0xAE, files.font(0), 0, 36);
  const Bytes closing = bitmapFrame(0xAE, kBlank, 0xFF, 36);
  const Bytes expected =
      concatenated({letter, letter, letter, closing, repeated(concatenated({letter, closing}), 5)});
  EXPECT_EQ(receivedOnce(com7.line(), expected.size()), expected);

  const PanelState state = com7.panel(kAddress).snapshot();
  ASSERT_EQ(state.transfers.size(), 6u);
  for (const auto& t : state.transfers) {
    EXPECT_EQ(t.frames, std::vector<Bitmap>{files.font(0)});
    EXPECT_EQ(t.value, 36);
  }
}

const char kDrawn[] = "000102030405060708090A0B0C0D0E0F101112131415161718191a1b1c1d1e1f";

TEST(CommandsDisplay, DrawnRowsSendTheirTwoBlocksAndARefusedFrameIsSentAgain) {
  PanelTestLine com7(kPort, {panelAt(kAddress)});
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  com7.panel(kAddress).faults().refusal.arm(0xFD, 1, 0xAB);

  CallerBuffer buffer(kPort, kAddress);
  EXPECT_EQ(set_stdraw(buffer.data(), "35", "1", kDrawn), ACP_SUCCESS);
  EXPECT_EQ(buffer.result(), padded("FB"));
  EXPECT_TRUE(buffer.guardIntact());

  const Bitmap first{0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23};
  const Bitmap second{8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31};
  const Bytes blockTwo = bitmapFrame(0xAB, first, 2, 35);
  const Bytes blockThree = bitmapFrame(0xAB, second, 3, 35);
  const Bytes expected = concatenated({blockTwo, repeated(concatenated({blockTwo, blockThree}), 6)});
  EXPECT_EQ(receivedOnce(com7.line(), expected.size()), expected);

  // Rows 0-3 leave the drawing open: the panel holds every block it took.
  const PanelState state = com7.panel(kAddress).snapshot();
  ASSERT_TRUE(state.open_transfer.has_value());
  EXPECT_EQ(state.open_transfer->frames.size(), 12u);
  EXPECT_EQ(state.open_transfer->frames.front(), first);
  EXPECT_EQ(state.open_transfer->frames.back(), second);
  EXPECT_EQ(state.open_transfer->value, 35);
}

TEST(CommandsDisplay, ASilentPanelGivesRAfterSixPassesOfTheClosingRow) {
  PanelTestLine com7(kPort, {panelAt(kAddress)});
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  com7.panel(kAddress).faults().silence.arm(kAlways);

  CallerBuffer buffer(kPort, kAddress);
  EXPECT_EQ(set_stdraw(buffer.data(), "00", "4", kDrawn), ACP_NO_REPLY);
  EXPECT_EQ(buffer.result(), kBlankResult);
  EXPECT_TRUE(buffer.guardIntact());
  const Bytes expected = repeated(bitmapFrame(0xAB, kBlank, 0xFF, 0), 6);
  EXPECT_EQ(receivedOnce(com7.line(), expected.size()), expected);
  EXPECT_TRUE(lineStaysAt(com7.line(), expected.size()));
}

TEST(CommandsDisplay, AReplyOfOneToFourBytesEndsTheCallAtOnce) {
  FontFiles files;
  PanelTestLine com7(kPort, {panelAt(kAddress)});
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  PanelLine& line = com7.line();
  const struct {
    std::uint8_t bytes;
    std::function<int(char*)> call;
    Bytes firstFrame;
  } cases[] = {
      {1, [&](char* b) { return set_chinese(b, "bA", files.indexPath().c_str(), files.fontPath().c_str()); },
       bitmapFrame(0xCC, files.font(48), 0)},
      {4, [&](char* b) { return set_stast(b, "00", "A", files.indexPath().c_str(), files.fontPath().c_str()); },
       bitmapFrame(0xAE, files.font(0), 0, 0)},
      {3, [](char* b) { return set_stdraw(b, "01", "0", kDrawn); },
       bitmapFrame(0xAB, {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23}, 0, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.bytes));
    line.received().clear();
    com7.panel(kAddress).faults().short_reply.arm(c.bytes);
    CallerBuffer buffer(kPort, kAddress);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c.call(buffer.data()), ACP_WRONG_REPLY);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 900ms) << "no pause, no further pass";
    EXPECT_EQ(buffer.result(), kBlankResult);
    EXPECT_EQ(receivedOnce(line, c.firstFrame.size()), c.firstFrame);
    EXPECT_TRUE(lineStaysAt(line, c.firstFrame.size()));
  }
}

}  // namespace
}  // namespace acpanel_e2e
