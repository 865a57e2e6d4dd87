/*
 * Crops a rendered bitmap to the smallest box holding its non-zero dots. One scan finds the
 * outermost set rows and columns, and a second copies that box as 0/1 bytes.
 */
#include "zxfont/black_box.h"

#include <algorithm>

namespace velmora::zxfont {

Glyph tightGlyph(const std::vector<std::uint8_t>& dots, int width, int height, int left, int top, int advance) {
  int x0 = width, x1 = -1, y0 = height, y1 = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (dots[static_cast<std::size_t>(y * width + x)] != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  Glyph glyph;
  glyph.advance = advance;
  if (x1 < 0) return glyph;
  glyph.width = x1 - x0 + 1;
  glyph.height = y1 - y0 + 1;
  glyph.originX = left + x0;
  // Bitmap rows grow downwards while originY counts upwards, so skipping y0 blank rows lowers the
  // top edge: top 12 with y0 3 gives 9.
  glyph.originY = top - y0;
  glyph.dots.reserve(static_cast<std::size_t>(glyph.width * glyph.height));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) glyph.dots.push_back(dots[static_cast<std::size_t>(y * width + x)] != 0);
  return glyph;
}

}  // namespace velmora::zxfont
