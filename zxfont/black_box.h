// The tight box of the set dots of a rendered bitmap, as a Glyph.
#pragma once

#include <cstdint>
#include <vector>

#include "zxfont/glyph_source.h"

namespace velmora::zxfont {

// `dots` holds `height` rows of `width` dots; (left, top) is the bitmap's
// top-left corner from the pen position, y upwards from the baseline. A
// bitmap with no set dot gives an empty glyph (width and height 0) that
// keeps the advance.
Glyph tightGlyph(const std::vector<std::uint8_t>& dots, int width, int height, int left, int top, int advance);

}  // namespace velmora::zxfont
