// User names through simulated terminals over both links and every
// DeviceKind: the text rendered into the kind's name image (the 216-byte
// image on kinds 1-2, the 170-byte one on kinds 3-4) behind a 4-byte
// header, written in one block and read back as text.
#include <algorithm>

#include "controls/zx30/tests/zx30p_e2e_fixture.h"
#include "platform/text_codec.h"
#include "zxfont/glyph_source.h"
#include "zxfont/text_blocks.h"

namespace zx30e2e {
namespace {

namespace font = velmora::zxfont;

// What the terminal should hold: the header (byte 0 = 1) and the image of
// the text in the kind's layout, drawn with the same fixed bitmap font.
velsim::Bytes nameBlockFor(int kind, const std::string& gbk) {
  const std::size_t size = kind <= 2 ? wire::kWideNameSize : wire::kNameWriteSize;
  velsim::Bytes block(size, 0);
  if (gbk.empty()) return block;
  block[0] = 1;
  const auto layout = font::zx30Layout(kind <= 2 ? 1 : 2);
  const auto image = font::buildBlock(*layout, gbk, *font::defaultGlyphSource(), font::LineRule::lines128);
  EXPECT_EQ(image.size(), size - wire::kNameHeader);
  std::copy_n(image.begin(), std::min(image.size(), size - wire::kNameHeader), block.begin() + wire::kNameHeader);
  return block;
}

using NamesE2e = Zx30pLinkE2e;

TEST_P(NamesE2e, NamesAreRenderedInTheKindsImageAndReadBackAsText) {
  auto& t = connect(25);
  const std::size_t written = kind() <= 2 ? 220 : 174;
  const std::size_t read = kind() <= 2 ? 220 : 170;
  // Where the text sits in the block as written: kinds 1-2 behind the
  // header and the image's count bytes, kinds 3-4 right behind the header.
  const std::size_t textAt = kind() <= 2 ? 8 : 4;
  struct Case { std::int32_t number; std::string text; };
  const Case cases[] {{7, "张三"}, {8, "Li Wei"}, {9, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string gbk = velmora::platform::encode(velmora::platform::CodePage::Gbk, c.text).text;
    packets().clear();
    ASSERT_TRUE(control->SetUserName(1, c.number, 1, c.text));
    const auto writes = packetsOf(packets(), wire::kWriteName);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].param, static_cast<std::uint32_t>(c.number));
    EXPECT_EQ(writes[0].option, 1);
    EXPECT_EQ(writes[0].length, written);

    const auto state = t.snapshot();
    ASSERT_EQ(state.names.count(c.number), 1u);
    const auto& kept = state.names.at(c.number);
    EXPECT_EQ(kept, nameBlockFor(kind(), gbk));
    ASSERT_EQ(kept.size(), written);
    EXPECT_EQ(std::string(kept.begin() + textAt, kept.begin() + textAt + gbk.size()), gbk);
    if (!gbk.empty()) {
      // More than the header, the column count and the text: the dots.
      const auto nonZero = kept.size() - static_cast<std::size_t>(std::count(kept.begin(), kept.end(), 0));
      EXPECT_GT(nonZero, gbk.size() + 2);
    }

    std::string back = "unchanged";
    ASSERT_TRUE(control->GetUserName(1, c.number, 1, &back));
    EXPECT_EQ(back, c.text);
    const auto reads = packetsOf(packets(), wire::kReadName);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].length, read);
    EXPECT_EQ(reads[0].option, 1);
  }
  EXPECT_FALSE(control->GetUserName(1, 7, 0, nullptr));
  EXPECT_EQ(lastError(), zx::kErrInvalidArgument);
}

INSTANTIATE_TEST_SUITE_P(EveryLinkAndKind, NamesE2e, testing::ValuesIn(kEveryLinkAndKind), linkCaseName);

}  // namespace
}  // namespace zx30e2e
