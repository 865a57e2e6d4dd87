// The FreeType source: Unifont's OpenType file rendered at its own 16-pixel
// cell gives the .hex file's glyphs; the fontconfig faces draw a mixed
// Chinese and ASCII name.
#include <gtest/gtest.h>

#include <algorithm>

#include "zxfont/glyph_cell.h"
#include "zxfont/glyph_source.h"
#include "zxfont/text_blocks.h"
#include "zxfont/text_image.h"
#include "zxfont/tests/unifont_rows.h"

namespace {

using namespace velmora::zxfont;

constexpr const char* kUnifontOtf = "/usr/share/fonts/opentype/unifont/unifont.otf";

TEST(FreetypeSource, UnifontOpenTypeMatchesTheHexFile) {
  const auto hex = unifontHexSource(kUnifontHex);
  const auto otf = freetypeSource(kUnifontOtf, FaceSize{16, 0, 0});
  const TextChar chars[] = {{'A', CharWidth::single},     {'g', CharWidth::single},    {'"', CharWidth::single},
                            {'(', CharWidth::single},     {'-', CharWidth::single},    {',', CharWidth::single},
                            {'Q', CharWidth::single},     {'@', CharWidth::single},    {0xD6D0, CharWidth::twin},
                            {0xB9FA, CharWidth::twin},    {0xA1A3, CharWidth::twin},   {0xA1B0, CharWidth::twin}};
  for (const TextChar c : chars) {
    const auto fromHex = hex->glyph(*unicodeOf(c), c.width);
    const auto fromOtf = otf->glyph(*unicodeOf(c), c.width);
    ASSERT_TRUE(fromHex && fromOtf) << c.code;
    EXPECT_EQ(fromOtf->width, fromHex->width) << c.code;
    EXPECT_EQ(fromOtf->height, fromHex->height) << c.code;
    EXPECT_EQ(fromOtf->advance, fromHex->advance) << c.code;
    EXPECT_EQ(fromOtf->dots, fromHex->dots) << c.code;
    EXPECT_EQ(renderCell(c, *otf), renderCell(c, *hex)) << c.code;
  }
  EXPECT_FALSE(otf->glyph(0x10FFFD, CharWidth::single).has_value());
}

TEST(FreetypeSource, MissingFontFileIsRefused) {
  EXPECT_THROW(freetypeSource("/nonexistent/font.ttf"), std::runtime_error);
  EXPECT_THROW(unifontHexSource("/nonexistent/unifont.hex"), std::runtime_error);
}

bool anyDot(const std::vector<DotColumn>& columns, std::size_t from, std::size_t to) {
  return std::any_of(columns.begin() + static_cast<std::ptrdiff_t>(from),
                     columns.begin() + static_cast<std::ptrdiff_t>(std::min(to, columns.size())),
                     [](DotColumn c) { return c != 0; });
}

// "Li 国" in GBK: the Latin letters from the Arial face or its substitute,
// the ideograph from a CJK fallback, 16 columns wide.
TEST(FreetypeSource, FontconfigFacesDrawAMixedName) {
  const auto source = freetypeSource();
  const std::string text = "Li \xB9\xFA";
  const TextImage image = renderText(text, text.size(), *source, LineRule::none);
  const auto l = renderCell({'L', CharWidth::single}, *source);
  const auto i = renderCell({'i', CharWidth::single}, *source);
  ASSERT_TRUE(l && i);
  const std::size_t latin = l->size() + i->size() + kSpaceColumns;
  ASSERT_EQ(image.width(), latin + 16);
  EXPECT_TRUE(anyDot(image.columns, 0, l->size()));
  EXPECT_TRUE(anyDot(image.columns, latin, latin + 16));
  // Width 4 condenses the letters: narrower than the 8-dot Unifont ones.
  EXPECT_LT(l->size(), 10u);

  const auto block = buildBlock(*deviceKindLayout(1), text, *defaultGlyphSource());
  EXPECT_TRUE(std::any_of(block.begin() + 16, block.end(), [](auto b) { return b != 0; }));
}

}  // namespace
