// One character's cell: 16 dot rows, at most 32 columns, as wide as the
// character advances. The placement rules are the same for every glyph
// source.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "zxfont/glyph_source.h"
#include "zxfont/text_walk.h"

namespace velmora::zxfont {

inline constexpr int kCellRows = 16;
inline constexpr int kCellMaxColumns = 32;
inline constexpr int kSpaceColumns = 4;

// A column of dots: bit r is row r (row 0 at the top).
using DotColumn = std::uint16_t;

// The row where the glyph's first row goes, before clipping.
int firstRow(TextChar c, int boxHeight);
// The columns a two-byte glyph is shifted right by; 0 for single-byte ones.
int shiftRight(TextChar c, int boxWidth);
// How far the character advances, clamped to the cell (0 to 32 columns).
int advanceWidth(TextChar c, const Glyph& glyph);

// The cell's columns, as many as the advance width; rows and columns the
// placement puts outside the cell are dropped. Nothing when the character
// yields no glyph (no glyph, or an empty black box), except the space,
// which gives 4 blank columns.
std::optional<std::vector<DotColumn>> renderCell(TextChar c, GlyphSource& glyphs);

}  // namespace velmora::zxfont
