// The FreeType source: Unifont's OpenType file rendered at its own 16-pixel
// cell gives the .hex file's glyphs; the fontconfig faces draw a mixed
// Chinese and ASCII name.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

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

// One source serves every control of a process, whatever thread calls it:
// threads asking for the same characters in different orders get the
// glyphs a source of their own gives.
TEST(FreetypeSource, ServesSeveralThreadsAtOnce) {
  std::vector<std::pair<char32_t, CharWidth>> chars;
  for (char32_t c = 0x21; c < 0x7F; ++c) chars.emplace_back(c, CharWidth::single);
  for (std::uint16_t code = 0xB0A1; code < 0xB0A1 + 64; ++code)
    chars.emplace_back(*unicodeOf({code, CharWidth::twin}), CharWidth::twin);

  std::vector<std::optional<Glyph>> expected;
  const auto reference = freetypeSource();
  for (const auto& [code, width] : chars) expected.push_back(reference->glyph(code, width));

  const auto shared = freetypeSource();
  constexpr int kThreads = 4;
  std::atomic<int> differences = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (std::size_t k = 0; k < chars.size(); ++k) {
        const std::size_t i = (k + static_cast<std::size_t>(t) * chars.size() / kThreads) % chars.size();
        const auto glyph = shared->glyph(chars[i].first, chars[i].second);
        const auto& want = expected[i];
        if (glyph.has_value() != want.has_value() ||
            (glyph && (glyph->width != want->width || glyph->height != want->height ||
                       glyph->advance != want->advance || glyph->dots != want->dots)))
          ++differences;
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(differences, 0);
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
