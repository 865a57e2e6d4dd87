// Walking a GBK text, placing glyphs in their cells and advancing, with the
// Unifont source whose rows the expected cells are worked out from.
#include <gtest/gtest.h>

#include "zxfont/glyph_cell.h"
#include "zxfont/glyph_source.h"
#include "zxfont/text_blocks.h"
#include "zxfont/text_image.h"
#include "zxfont/text_walk.h"
#include "zxfont/tests/unifont_rows.h"

namespace {

using namespace velmora::zxfont;

GlyphSource& unifont() {
  static const auto source = unifontHexSource(kUnifontHex);
  return *source;
}

TEST(TextWalk, TwoByteCharactersAndIncompleteOnes) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::vector<TextChar> chars;
  };
  const TextChar a{'A', CharWidth::single}, zhong{0xD6D0, CharWidth::twin};
  const std::vector<Case> cases = {
      {"A\xD6\xD0" "A", 10, {a, zhong, a}},
      {"A\xD6", 10, {a}},                   // lead byte at the end of the text
      {std::string("A\xD6\0\xD0", 4), 10, {a}},  // a zero byte ends the text, even after a lead byte
      {"\xD6\xD0\xD6\xD0", 3, {zhong}},      // the limit falls inside the second character
      {std::string("A\0B", 3), 10, {a}},
  };
  for (const auto& c : cases) EXPECT_EQ(walkText(c.text, c.limit), c.chars) << c.text << " / " << c.limit;
}

// Each case: the character, its row in unifont.hex, where its box's
// top-left goes and the advance, all worked out from the font's rows:
//   "  rows 2-5,  m = 2, advance 8 + 2
//   (  rows 3-14, m = 0
//   -  row 9 only, m = 16 - 1 = 15, centred: (15 + 1) / 2 = 8
//   ,  rows 12-15, unchanged m = 12;  g rows 5-15, m = 5
//   A  rows 4-13, m = 16 - 10 - 2 = 4
//   *  rows 6-12, m = 9, centred rounding up: (9 + 1) / 2 = 5
//   Q  rows 4-14, unchanged m = 5
//   中 16 rows x 11 columns: m = (0 + 1) / 2 = 0, shifted (16 - 11) / 2 = 2, advance 16
//   口 13 rows x 11 columns: m = (3 + 1) / 2 = 2, shifted 2, advance 16
//   。 rows 8-11, 4 columns: at the bottom m = 12, not shifted, advance 4 + 2
//   ， 4 rows x 4 columns: at the bottom m = 12, not shifted, advance 4 + 2
//   “ 4 rows x 6 columns: at the top m = 0, not shifted, advance 6 + 2
TEST(GlyphCell, PlacementFromTheFontRows) {
  struct Case {
    TextChar c;
    const char* hexCode;
    int row, column, advance;
  };
  const Case cases[] = {
      {{'"', CharWidth::single}, "0022", 2, 0, 10},  {{'(', CharWidth::single}, "0028", 0, 0, 10},
      {{'-', CharWidth::single}, "002D", 8, 0, 10},  {{',', CharWidth::single}, "002C", 12, 0, 10},
      {{'g', CharWidth::single}, "0067", 5, 0, 10},  {{'A', CharWidth::single}, "0041", 4, 0, 10},
      {{'*', CharWidth::single}, "002A", 5, 0, 10},  {{'Q', CharWidth::single}, "0051", 5, 0, 10},
      {{0xD6D0, CharWidth::twin}, "4E2D", 0, 2, 16}, {{0xBFDA, CharWidth::twin}, "53E3", 2, 2, 16},
      {{0xA1A3, CharWidth::twin}, "3002", 12, 0, 6}, {{0xA3AC, CharWidth::twin}, "FF0C", 12, 0, 6},
      {{0xA1B0, CharWidth::twin}, "201C", 0, 0, 8},
  };
  for (const auto& c : cases) {
    const auto cell = renderCell(c.c, unifont());
    ASSERT_TRUE(cell.has_value()) << c.hexCode;
    EXPECT_EQ(*cell, placedCell(unifontRows(c.hexCode), c.row, c.column, c.advance)) << c.hexCode;
  }
}

TEST(GlyphCell, SpaceIsFourBlankColumnsAndUnknownCharactersAreSkipped) {
  EXPECT_EQ(renderCell({' ', CharWidth::single}, unifont()), std::vector<DotColumn>(4, 0));
  EXPECT_FALSE(renderCell({0xA1A1, CharWidth::twin}, unifont()).has_value());  // ideographic space: no dots
  EXPECT_FALSE(renderCell({0xFFFF, CharWidth::twin}, unifont()).has_value());  // no GBK character
  EXPECT_EQ(renderText("A B", 10, unifont(), LineRule::none).width(), 24u);
}

// A source whose glyphs are far larger than the cell.
class HugeGlyphs final : public GlyphSource {
 public:
  std::optional<Glyph> glyph(char32_t, CharWidth) override {
    Glyph g;
    g.width = 40;
    g.height = 40;
    g.advance = 60;
    g.dots.assign(40 * 40, 1);
    return g;
  }
};

TEST(GlyphCell, GlyphsLargerThanTheCellAreClippedToIt) {
  HugeGlyphs huge;
  // Single-byte: m = 16 - 40 - 2 = -26, so glyph rows 26-39 land on rows 0-13; the advance is cut to 32 columns.
  EXPECT_EQ(renderCell({'A', CharWidth::single}, huge), std::vector<DotColumn>(32, 0x3FFF));
  // Two-byte: m = (16 - 40 + 1) / 2 = -11; 16 columns.
  EXPECT_EQ(renderCell({0xD6D0, CharWidth::twin}, huge), std::vector<DotColumn>(16, 0xFFFF));
  // The quotation mark keeps its width + 2, cut to the cell.
  EXPECT_EQ(renderCell({0xA1B0, CharWidth::twin}, huge)->size(), 32u);
}

}  // namespace
