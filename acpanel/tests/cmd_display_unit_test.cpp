// Display texts and bitmap transfers: glyphs from the index and font files,
// the frames they become, and the six-pass transfer against a scripted panel
// with the pause recorded instead of waited.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "acpanel/commands/display_transfer.h"
#include "acpanel/tests/cmd_scripted_panel.h"

namespace acpanel::display {
namespace {

using testing::replyFrame;
using testing::ScriptedPanel;

// An index holding 'A' and 'B' as one-byte characters 0 and 1, and the
// two-byte character B0 A1 at offset 190 (glyph 95); a font whose bytes
// tell where they were read from.
struct SmallFont {
  Bytes index = Bytes(200, 0);
  Bytes font = Bytes(32 * 96, 0);
  SmallFont() {
    index[1] = 'A';
    index[3] = 'B';
    index[190] = 0xB0;
    index[191] = 0xA1;
    for (std::size_t i = 0; i < font.size(); ++i) font[i] = static_cast<std::uint8_t>(i);
  }
};

Bitmap bitmapAt(const Bytes& font, std::size_t offset) {
  Bitmap out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = font[offset + i];
  return out;
}

TEST(DisplayGlyphs, OneAndTwoByteCharactersComeFromTheirOffsets) {
  const SmallFont files;
  const auto bitmaps = textBitmaps("BA\xB0\xA1", files.index, files.font);
  ASSERT_TRUE(bitmaps);
  ASSERT_EQ(bitmaps->size(), 4u);
  EXPECT_EQ((*bitmaps)[0], bitmapAt(files.font, 16));
  EXPECT_EQ((*bitmaps)[1], bitmapAt(files.font, 0));
  // Glyph 95 lies at 32 x 95 - 1520 = 1520: bytes 0-7 with 16-23, then 8-15 with 24-31.
  Bitmap first{}, second{};
  for (std::size_t i = 0; i < 8; ++i) {
    first[i] = files.font[1520 + i];
    first[8 + i] = files.font[1520 + 16 + i];
    second[i] = files.font[1520 + 8 + i];
    second[8 + i] = files.font[1520 + 24 + i];
  }
  EXPECT_EQ((*bitmaps)[2], first);
  EXPECT_EQ((*bitmaps)[3], second);
}

TEST(DisplayGlyphs, GlyphsFromTheGapOnSkipOnePlace) {
  constexpr std::size_t kOffset = 24414;  // glyph 12207
  Bytes index(kOffset + 2, 0);
  index[kOffset] = 0xF7;
  index[kOffset + 1] = 0xFE;
  Bytes font(32 * 12209, 0);
  font[32 * 12208 - 1520] = 0x5A;
  const auto bitmaps = textBitmaps("\xF7\xFE", index, font);
  ASSERT_TRUE(bitmaps);
  EXPECT_EQ((*bitmaps)[0][0], 0x5A);
}

TEST(DisplayGlyphs, TextsThatCannotBeShownAreRefused) {
  const SmallFont files;
  EXPECT_FALSE(textBitmaps("A\xB0", files.index, files.font));      // ends in a lone lead byte
  EXPECT_FALSE(textBitmaps("AC", files.index, files.font));         // C is not in the index
  EXPECT_FALSE(textBitmaps("\xB0\xA2", files.index, files.font));   // nor is B0 A2
  EXPECT_FALSE(textBitmaps("A", files.index, Bytes(8, 0)));         // the font file is too short
  EXPECT_TRUE(textBitmaps(std::string(255, 'A'), files.index, files.font));
  EXPECT_FALSE(textBitmaps(std::string(256, 'A'), files.index, files.font));  // the counter would reach 0xFF
}

TEST(DisplayFrames, CountersRunFromZeroAndTheClosingFrameCarriesFF) {
  const SmallFont files;
  const std::vector<Bytes> plain = counterFrames(*textBitmaps("AB", files.index, files.font), std::nullopt);
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(plain[0].size(), 17u);
  EXPECT_EQ(plain[0][16], 0);
  EXPECT_EQ(plain[1][16], 1);
  Bytes closing(16, 0);
  closing.push_back(0xFF);
  EXPECT_EQ(plain[2], closing);

  const std::vector<Bytes> withValue = counterFrames(*textBitmaps("A", files.index, files.font), 36);
  ASSERT_EQ(withValue.size(), 2u);
  EXPECT_EQ(withValue[0].size(), 18u);
  EXPECT_EQ(withValue[1][16], 0xFF);
  EXPECT_EQ(withValue[1][17], 36);
}

TEST(DisplayFrames, DrawnRowsCarryTheirBlocks) {
  const std::string hex = "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F";
  const auto row1 = drawnRowFrames("35", "1", hex.c_str());
  ASSERT_TRUE(row1);
  ASSERT_EQ(row1->size(), 2u);
  EXPECT_EQ((*row1)[0], (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23, 2, 35}));
  EXPECT_EQ((*row1)[1], (Bytes{8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31, 3, 35}));
  const auto row4 = drawnRowFrames("00", "4", hex.c_str());
  ASSERT_TRUE(row4);
  ASSERT_EQ(row4->size(), 1u);
  EXPECT_EQ((*row4)[0][16], 0xFF);
  EXPECT_FALSE(drawnRowFrames("36", "1", hex.c_str()));
  EXPECT_FALSE(drawnRowFrames("00", "5", hex.c_str()));
  EXPECT_FALSE(drawnRowFrames("00", "1", hex.substr(0, 63).c_str()));
}

TEST(DisplayLineOne, TextIsPaddedToTwentyAndNeverLonger) {
  const auto request = lineOneRequest("1HELLO");
  ASSERT_TRUE(request);
  Bytes expected{0xC4, 'H', 'E', 'L', 'L', 'O'};
  expected.resize(21, ' ');
  EXPECT_EQ(*request, expected);
  EXPECT_EQ((*lineOneRequest("0"))[0], 0xCC);
  EXPECT_TRUE(lineOneRequest(("0" + std::string(20, 'x')).c_str()));
  EXPECT_FALSE(lineOneRequest(("0" + std::string(21, 'x')).c_str()));
  EXPECT_FALSE(lineOneRequest("2ABC"));
  EXPECT_FALSE(lineOneRequest(nullptr));
}

// A transfer against `panel`, with the pauses recorded.
struct Transfer {
  int code;
  std::string result;
  std::vector<int> pauses;
};

Transfer runTransfer(ScriptedPanel& panel, const std::vector<Bytes>& frames) {
  Transfer out;
  out.code = transfer(panel, kTextCommand, frames, [&](int ms) { out.pauses.push_back(ms); }, out.result);
  return out;
}

const std::vector<Bytes> kTwoCharacters = [] {
  const SmallFont files;
  return counterFrames(*textBitmaps("AB", files.index, files.font), std::nullopt);
}();

TEST(DisplayTransfer, SixPassesOfEveryFrameWithAPauseAfterEach) {
  ScriptedPanel panel;
  for (int i = 0; i < 18; ++i) panel.replies.push_back(replyFrame(0xFB));
  const Transfer done = runTransfer(panel, kTwoCharacters);
  EXPECT_EQ(done.code, 'S');
  EXPECT_EQ(done.result, "FB");
  EXPECT_EQ(done.pauses, std::vector<int>(6, 1000));
  ASSERT_EQ(panel.sent.size(), 18u);
  for (std::size_t i = 0; i < panel.sent.size(); ++i) {
    EXPECT_EQ(panel.sent[i].command, 0xCC);
    EXPECT_EQ(panel.sent[i].data, kTwoCharacters[i % 3]);
    EXPECT_EQ(panel.sent[i].wait.firstByteMs, 300);
    EXPECT_EQ(panel.sent[i].wait.area, 20u);
  }
}

TEST(DisplayTransfer, RefusedFramesAreSentAgainAtMostThreeTimes) {
  ScriptedPanel panel;
  // Every pass: the first frame refused once then accepted, the second
  // rejected until the bound ends the pass.
  for (int pass = 0; pass < 6; ++pass) {
    panel.replies.push_back(replyFrame(0xFD));
    panel.replies.push_back(replyFrame(0xFB));
    for (int send = 0; send < 3; ++send) panel.replies.push_back(replyFrame(0xFA));
  }
  const Transfer done = runTransfer(panel, kTwoCharacters);
  EXPECT_EQ(done.code, 'W');
  EXPECT_TRUE(done.result.empty());
  EXPECT_EQ(panel.sent.size(), 6u * 5u);
  EXPECT_EQ(done.pauses.size(), 6u);
}

TEST(DisplayTransfer, AShortReplyEndsTheWholeCallAtOnce) {
  ScriptedPanel panel;
  panel.replies = {replyFrame(0xFB), Bytes{0x81, 0x81, 0x81, 0x07}};
  const Transfer done = runTransfer(panel, kTwoCharacters);
  EXPECT_EQ(done.code, 'W');
  EXPECT_EQ(panel.sent.size(), 2u);
  EXPECT_TRUE(done.pauses.empty());
}

TEST(DisplayTransfer, TheLastPassDecides) {
  // Five good passes, then the closing frame of the sixth unanswered: "R".
  ScriptedPanel silentAtTheEnd;
  for (int i = 0; i < 17; ++i) silentAtTheEnd.replies.push_back(replyFrame(0xFB));
  EXPECT_EQ(runTransfer(silentAtTheEnd, kTwoCharacters).code, 'R');

  // Only the sixth pass good: "S".
  ScriptedPanel goodAtTheEnd;
  for (int pass = 0; pass < 5; ++pass) goodAtTheEnd.replies.push_back({});
  for (int i = 0; i < 3; ++i) goodAtTheEnd.replies.push_back(replyFrame(0xFB));
  EXPECT_EQ(runTransfer(goodAtTheEnd, kTwoCharacters).code, 'S');
  EXPECT_EQ(goodAtTheEnd.sent.size(), 5u + 3u);

  // The sixth pass ends on another status: "W".
  ScriptedPanel otherAtTheEnd;
  for (int i = 0; i < 17; ++i) otherAtTheEnd.replies.push_back(replyFrame(0xFB));
  otherAtTheEnd.replies.push_back(replyFrame(0xCC));
  EXPECT_EQ(runTransfer(otherAtTheEnd, kTwoCharacters).code, 'W');
}

// Writes `bytes` to a file of the test's temporary folder; its path.
std::string fileWith(const char* name, const Bytes& bytes) {
  const std::string path = ::testing::TempDir() + "/" + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return path;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}

TEST(DisplayFiles, FramesComeFromTheFilesOrTheCallIsRefused) {
  const SmallFont files;
  const std::string dir = ::testing::TempDir();
  const std::string indexPath = fileWith("cmd_display_index.bin", files.index);
  const std::string fontPath = fileWith("cmd_display_font.bin", files.font);
  const auto frames = fontTextFrames("AB", indexPath.c_str(), fontPath.c_str(), std::nullopt);
  ASSERT_TRUE(frames);
  EXPECT_EQ(*frames, kTwoCharacters);
  EXPECT_FALSE(fontTextFrames("AB", (dir + "/no_such_index").c_str(), fontPath.c_str(), std::nullopt));
  EXPECT_FALSE(fontTextFrames("AB", indexPath.c_str(), nullptr, std::nullopt));
  std::remove(indexPath.c_str());
  std::remove(fontPath.c_str());
}

// A device that never ends, named as a file, is read only as far as a
// lookup can reach: the call goes on (or is refused) instead of reading on.
TEST(DisplayFiles, AnEndlessDeviceIsReadOnlyAsFarAsALookupReaches) {
  const SmallFont files;
  const std::string indexPath = fileWith("cmd_display_endless_index.bin", files.index);
  const auto frames = fontTextFrames("A\xB0\xA1", indexPath.c_str(), "/dev/zero", 7);
  ASSERT_TRUE(frames);
  ASSERT_EQ(frames->size(), 4u);
  EXPECT_EQ((*frames)[0], (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}));
  // Zero bytes hold no character: "A" is not in such an index.
  EXPECT_FALSE(fontTextFrames("A", "/dev/zero", indexPath.c_str(), std::nullopt));
  std::remove(indexPath.c_str());
}

}  // namespace
}  // namespace acpanel::display
