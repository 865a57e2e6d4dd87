/*
 * Turns the first 112 columns of a contiguous band image into 16-bit dot columns and paints them
 * as a magnified RGB picture. previewDots takes the image's first half as rows 0-7 and its second
 * half as rows 8-15. paintPreview visits every pixel, drawing a grid line where x or y is a
 * multiple of 3 and otherwise the dot of the cell the pixel falls in.
 */
#include "zxfont/preview.h"

namespace velmora::zxfont {

PreviewDots previewDots(std::span<const std::uint8_t> contiguousImage) {
  PreviewDots dots;
  // An odd-sized image loses its last byte: 5 bytes give a width of 2, with band 1 starting at
  // byte 2.
  const std::size_t width = contiguousImage.size() / 2;
  for (std::size_t c = 0; c < width && c < dots.columns.size(); ++c)
    dots.columns[c] = static_cast<DotColumn>(contiguousImage[c] | contiguousImage[width + c] << 8);
  return dots;
}

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

constexpr Rgb kMajorLine{255, 0, 0};
constexpr Rgb kMinorLine{0, 0, 160};
constexpr Rgb kSetDot{0, 0, 0};
constexpr Rgb kClearDot{255, 255, 255};
constexpr int kMajorEvery = 8;

}  // namespace

bool paintPreview(const PreviewDots& dots, std::span<std::uint8_t> rgb) {
  if (rgb.size() < kPreviewBytes) return false;
  for (int y = 0; y < kPreviewHeight; ++y)
    for (int x = 0; x < kPreviewWidth; ++x) {
      const bool onRow = y % kPreviewCellPixels == 0, onColumn = x % kPreviewCellPixels == 0;
      Rgb colour;
      if (onRow || onColumn) {
        // Where lines cross, a red line wins.
        const bool major = (onRow && (y / kPreviewCellPixels) % kMajorEvery == 0) ||
                           (onColumn && (x / kPreviewCellPixels) % kMajorEvery == 0);
        colour = major ? kMajorLine : kMinorLine;
      } else {
        colour = dots.dot(x / kPreviewCellPixels, y / kPreviewCellPixels) ? kSetDot : kClearDot;
      }
      const std::size_t at = (static_cast<std::size_t>(y) * kPreviewWidth + static_cast<std::size_t>(x)) * 3;
      rgb[at] = colour.r;
      rgb[at + 1] = colour.g;
      rgb[at + 2] = colour.b;
    }
  return true;
}

}  // namespace velmora::zxfont
