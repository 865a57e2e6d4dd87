/*
 * Places one character's glyph into a 16-row cell of bit columns. renderCell converts the TextChar
 * with unicodeOf and asks the source for a glyph. firstRow, shiftRight and advanceWidth then
 * choose its row, its horizontal shift and the cell width, and each set dot is OR-ed into its
 * column. Single-byte characters are positioned by character class. Two-byte ones are centred,
 * except four punctuation marks that keep their own width and sit at the top or bottom.
 */
#include "zxfont/glyph_cell.h"

#include <algorithm>
#include <string_view>

namespace velmora::zxfont {
namespace {

bool isOneOf(std::uint16_t code, std::string_view set) {
  // Without the 0x80 test, a two-byte code whose low byte is ASCII would match after the cast to
  // char.
  return code < 0x80 && set.find(static_cast<char>(code)) != std::string_view::npos;
}

// Two-byte punctuation that keeps its own width and sits at the bottom
// (ideographic full stop, full-width comma) or at the top (left single and
// double quotation marks).
constexpr std::uint16_t kFullStop = 0xA1A3;
constexpr std::uint16_t kFullWidthComma = 0xA3AC;
constexpr std::uint16_t kLeftSingleQuote = 0xA1AE;
constexpr std::uint16_t kLeftDoubleQuote = 0xA1B0;

bool isBottomMark(std::uint16_t code) { return code == kFullStop || code == kFullWidthComma; }
bool isTopMark(std::uint16_t code) { return code == kLeftSingleQuote || code == kLeftDoubleQuote; }
bool isNarrowMark(TextChar c) { return c.width == CharWidth::twin && (isBottomMark(c.code) || isTopMark(c.code)); }

}  // namespace

int firstRow(TextChar c, int boxHeight) {
  // m is the number of rows left below a box placed at the top: a 10-row box gives m 6, so most
  // single-byte glyphs start at row 4, centred ones at 3 and descenders at 6.
  const int m = kCellRows - boxHeight;
  if (c.width == CharWidth::twin) {
    if (isBottomMark(c.code)) return m;
    if (isTopMark(c.code)) return 0;
    return (m + 1) / 2;
  }
  if (isOneOf(c.code, "\"'^`")) return 2;
  if (isOneOf(c.code, "$()[]@{}|")) return 0;
  if (isOneOf(c.code, "*+-<=>~")) return (m + 1) / 2;
  if (isOneOf(c.code, ",;Q_gjpqy")) return m;
  return m - 2;
}

int shiftRight(TextChar c, int boxWidth) {
  if (c.width == CharWidth::single || isNarrowMark(c) || boxWidth >= 15) return 0;
  // A narrow two-byte box is centred in 16 columns: a 12-wide box shifts by 2, while boxes 15 or
  // wider stay at 0.
  return (kCellRows - boxWidth) / 2;
}

int advanceWidth(TextChar c, const Glyph& glyph) {
  int advance = 16;
  // With Unifont's advance of 8, a single-byte cell is 10 columns; narrow marks take their box
  // width plus 2, and other two-byte characters take 16.
  if (c.width == CharWidth::single) advance = glyph.advance + 2;
  else if (isNarrowMark(c)) advance = glyph.width + 2;
  return std::clamp(advance, 0, kCellMaxColumns);
}

std::optional<std::vector<DotColumn>> renderCell(TextChar c, GlyphSource& glyphs) {
  // The space is answered here because its glyph would crop to an empty box and yield nothing
  // below.
  if (c.width == CharWidth::single && c.code == 0x20) return std::vector<DotColumn>(kSpaceColumns, 0);
  const auto code = unicodeOf(c);
  if (!code) return std::nullopt;
  const auto glyph = glyphs.glyph(*code, c.width);
  // The size check keeps every dot(x, y) inside the vector.
  if (!glyph || glyph->width <= 0 || glyph->height <= 0 ||
      glyph->dots.size() < static_cast<std::size_t>(glyph->width) * static_cast<std::size_t>(glyph->height))
    return std::nullopt;

  std::vector<DotColumn> cell(static_cast<std::size_t>(advanceWidth(c, *glyph)), 0);
  const int top = firstRow(c, glyph->height);
  const int left = shiftRight(c, glyph->width);
  for (int y = 0; y < glyph->height; ++y) {
    const int row = top + y;
    // A box taller than 16 rows makes m negative, for example -2 for 18 rows, so its top rows land
    // above row 0 and are skipped.
    if (row < 0 || row >= kCellRows) continue;
    for (int x = 0; x < glyph->width; ++x) {
      const int column = left + x;
      // Columns only grow with x, so the first column past the cell ends the row.
      if (column >= static_cast<int>(cell.size())) break;
      if (glyph->dot(x, y)) cell[static_cast<std::size_t>(column)] |= static_cast<DotColumn>(1u << row);
    }
  }
  return cell;
}

}  // namespace velmora::zxfont
