// A text drawn as a row of dot columns, 16 dots high: each character's
// cell after the other.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "zxfont/glyph_cell.h"
#include "zxfont/text_blocks.h"

namespace velmora::zxfont {

inline constexpr std::size_t kLineColumns = 128;

struct TextImage {
  std::vector<DotColumn> columns;

  std::size_t width() const { return columns.size(); }
};

// The first `byteLimit` bytes of `gbk` (walkText) drawn with `glyphs`.
// Under LineRule::lines128 a character that would end beyond the current
// 128-column line starts the next one, the line filled with empty columns.
TextImage renderText(std::string_view gbk, std::size_t byteLimit, GlyphSource& glyphs, LineRule rule);

// The image's bytes in an arrangement: band 0 (rows 0-7) and band 1 (rows
// 8-15) one byte per column, bit 0 the band's top row; the first `columns`
// columns of the image (blank ones past its width). Interleaved output is
// padded to whole 16-column chunks.
std::vector<std::uint8_t> arrangeBands(const TextImage& image, std::size_t columns, Arrangement arrangement);

// The block of `layout` for `gbkText` and its image: the text field holds
// the text's first bytes (zero-padded), the image field as many of the
// image's columns as it holds, and nothing is written past either field.
std::vector<std::uint8_t> blockOf(const BlockLayout& layout, std::string_view gbkText, const TextImage& image);

}  // namespace velmora::zxfont
