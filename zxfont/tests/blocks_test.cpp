// Whole blocks per layout with the Unifont source: text and image fields,
// the count byte, both arrangements, cutting at the field and the 128-column
// line rule.
#include <gtest/gtest.h>

#include <algorithm>

#include "zxfont/glyph_source.h"
#include "zxfont/text_blocks.h"
#include "zxfont/text_image.h"
#include "zxfont/tests/unifont_rows.h"

namespace {

using namespace velmora::zxfont;
using Bytes = std::vector<std::uint8_t>;

GlyphSource& unifont() {
  static const auto source = unifontHexSource(kUnifontHex);
  return *source;
}

Bytes slice(const Bytes& block, std::size_t from, std::size_t count) {
  return Bytes(block.begin() + static_cast<std::ptrdiff_t>(from), block.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// The 10 columns of "A" (below), band by band.
const Bytes kBand0OfA = {0x80, 0x60, 0x10, 0x10, 0x60, 0x80, 0, 0, 0, 0};
const Bytes kBand1OfA = {0x3F, 0x02, 0x02, 0x02, 0x02, 0x3F, 0, 0, 0, 0};

bool allZero(const Bytes& bytes) { return std::all_of(bytes.begin(), bytes.end(), [](auto b) { return b == 0; }); }

// "A" (0041: rows 00 00 00 00 18 24 24 42 42 7E 42 42 42 42 00 00) has the
// box columns 1-6, rows 4-13, placed from row 4. Its first column is set on
// rows 7-13: row 7 is bit 7 of band 0, rows 8-13 bits 0-5 of band 1; the
// second on rows 5, 6 and 9. Advance 8 + 2 = 10 columns.
TEST(TextBlock, LetterAOnTheUserName216Layout) {
  ASSERT_EQ(unifontRows("0041").dots[9], std::vector<bool>({0, 1, 1, 1, 1, 1, 1, 0}));
  const Bytes block = buildBlock(*deviceKindLayout(101), "A", unifont());
  ASSERT_EQ(block.size(), 216u);
  EXPECT_EQ(block[0], 20);
  EXPECT_EQ(slice(block, 1, 3), Bytes(3, 0));
  EXPECT_EQ(slice(block, 4, 12), Bytes({'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(slice(block, 16, 10), kBand0OfA);
  EXPECT_EQ(slice(block, 26, 10), kBand1OfA);
  EXPECT_TRUE(allZero(slice(block, 36, 180)));
  EXPECT_EQ(textOfBlock(*deviceKindLayout(101), block), "A");
}

TEST(TextBlock, EmptyTextGivesZeros) {
  for (const int kind : {101, 201, 1, 2}) {
    const Bytes block = buildBlock(*deviceKindLayout(kind), "", unifont());
    EXPECT_EQ(block.size(), deviceKindLayout(kind)->blockSize);
    EXPECT_TRUE(allZero(block)) << kind;
  }
}

// 13 letters are 130 columns; the field holds 100 of them, band 0 then
// band 1, and byte 0 counts the stored ones.
TEST(TextBlock, WideTextOnTheUserName216LayoutCountsTheStoredColumns) {
  const TextImage image = renderText("AAAAAAAAAAAAA", 13, unifont(), LineRule::none);
  ASSERT_EQ(image.width(), 130u);
  const Bytes block = buildBlock(*deviceKindLayout(101), "AAAAAAAAAAAAA", unifont());
  EXPECT_EQ(block[0], 200);
  EXPECT_EQ(slice(block, 4, 12), Bytes(12, 'A'));
  for (std::size_t column = 0; column < 100; ++column) {
    EXPECT_EQ(block[16 + column], kBand0OfA[column % 10]) << column;
    EXPECT_EQ(block[116 + column], kBand1OfA[column % 10]) << column;
  }
}

// Interleaved: 16 band-0 bytes and 16 band-1 bytes per chunk of columns;
// the 80-column field ends after 5 chunks and the text after 10 bytes.
TEST(TextBlock, UserName170StopsAtColumn80) {
  const std::string text = "AAAAAAAAAAA";  // 11 bytes: 10 in the field, 11 drawn = 110 columns
  const Bytes block = buildBlock(*deviceKindLayout(201), text, unifont());
  ASSERT_EQ(block.size(), 170u);
  EXPECT_EQ(slice(block, 0, 10), Bytes(10, 'A'));
  for (std::size_t column = 0; column < 80; ++column) {
    const std::size_t chunk = column / 16, k = column % 16;
    EXPECT_EQ(block[10 + chunk * 32 + k], kBand0OfA[column % 10]) << column;
    EXPECT_EQ(block[10 + chunk * 32 + 16 + k], kBand1OfA[column % 10]) << column;
  }
  EXPECT_EQ(deviceKindLayout(202)->blockSize, 170u);
  EXPECT_FALSE(deviceKindLayout(0).has_value());
  EXPECT_FALSE(deviceKindLayout(102).has_value());
}

// A 12-byte field whose last byte starts a two-byte character: the field
// keeps 12 bytes, the image shows the whole character; the byte after the
// 13 drawn ones is never read as its second half.
TEST(TextBlock, TwoByteCharacterAtTheFieldEnd) {
  const std::string text = "AAAAAAAAAAA\xD6\xD0";
  const Bytes block = buildBlock(*deviceKindLayout(101), text, unifont());
  EXPECT_EQ(slice(block, 4, 12), Bytes(text.begin(), text.begin() + 12));
  EXPECT_EQ(block[0], 2 * 100);  // 110 + 16 columns drawn, 100 stored
  EXPECT_EQ(renderText(text, 13, unifont(), LineRule::none).width(), 126u);

  const std::string cut = "AAAAAAAAAAAA\xD6\xD0";  // the lead byte is the 13th: its half is beyond
  EXPECT_EQ(renderText(cut, 13, unifont(), LineRule::none).width(), 120u);
}

TEST(ZX30Layouts, NumberingAndTheLongNameField) {
  EXPECT_EQ(zx30Layout(1)->blockSize, 216u);
  EXPECT_EQ(zx30Layout(2)->blockSize, 170u);
  EXPECT_EQ(zx30Layout(4)->blockSize, 816u);
  EXPECT_FALSE(zx30Layout(0).has_value());
  EXPECT_FALSE(zx30Layout(5).has_value());

  // 128 text bytes and a 129th: 129 letters, 1,290 columns; the image stops at 1,024.
  const BlockLayout type3 = *zx30Layout(3);
  const std::string text(129, 'A');
  const Bytes block = buildBlock(type3, text, unifont(), LineRule::lines128);
  ASSERT_EQ(block.size(), 128u + 2048u);
  EXPECT_EQ(slice(block, 0, 128), Bytes(128, 'A'));
  EXPECT_FALSE(allZero(slice(block, 128 + 2048 - 32, 32)));  // the last chunk is drawn
  EXPECT_EQ(textOfBlock(type3, block), std::string(128, 'A'));
}

// 12 letters fill columns 0-119; the 13th would end at 130, so columns
// 120-127 stay empty and it starts at 128. Without the rule it starts at 120.
TEST(ZX30Layouts, NoCharacterStraddlesColumn128) {
  const std::string text(13, 'A');
  const TextImage lines = renderText(text, 13, unifont(), LineRule::lines128);
  ASSERT_EQ(lines.width(), 138u);
  for (std::size_t c = 120; c < 128; ++c) EXPECT_EQ(lines.columns[c], 0) << c;
  EXPECT_EQ(lines.columns[128], 0x3F80);  // A's first column: rows 7-13
  EXPECT_EQ(renderText(text, 13, unifont(), LineRule::none).columns[120], 0x3F80);
}

TEST(TextOfBlock, ReadsTheFieldUpToZeroAndOnlyWhatTheBlockHolds) {
  const BlockLayout layout = *deviceKindLayout(101);
  Bytes block(216, 0);
  std::copy_n("NAME\0X", 6, block.begin() + 4);
  EXPECT_EQ(textOfBlock(layout, block), "NAME");
  std::fill(block.begin() + 4, block.begin() + 16, 'x');
  block[16] = 'y';
  EXPECT_EQ(textOfBlock(layout, block), std::string(12, 'x'));
  EXPECT_EQ(textOfBlock(layout, std::span(block).first(7)), "xxx");
  EXPECT_EQ(textOfBlock(layout, std::span(block).first(2)), "");
}

}  // namespace
