// The magnified picture of an image's first 112 columns that the control
// would show in its window: each dot a 2 x 2 square in a 3 x 3 cell, black
// when set and white when clear, inside a grid of 1-pixel lines every 3
// pixels; every eighth line red, the others dark blue.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "zxfont/glyph_cell.h"

namespace velmora::zxfont {

inline constexpr int kPreviewColumns = 112;
inline constexpr int kPreviewRows = 16;
inline constexpr int kPreviewCellPixels = 3;
inline constexpr int kPreviewWidth = kPreviewColumns * kPreviewCellPixels;   // 336
inline constexpr int kPreviewHeight = kPreviewRows * kPreviewCellPixels;     // 48
inline constexpr std::size_t kPreviewBytes = std::size_t{kPreviewWidth} * kPreviewHeight * 3;

struct PreviewDots {
  std::array<DotColumn, kPreviewColumns> columns{};  // bit r = row r

  bool dot(int column, int row) const { return (columns[static_cast<std::size_t>(column)] >> row) & 1; }
};

// The dots of the first 112 columns of an image in contiguous band form
// (its 2 x width bytes: all band-0 bytes, then all band-1 bytes); columns
// past the image are clear.
PreviewDots previewDots(std::span<const std::uint8_t> contiguousImage);

// Paints the 336 x 48 picture into `rgb` (3 bytes a pixel, rows top down).
// False, and nothing written, when `rgb` holds fewer than kPreviewBytes.
bool paintPreview(const PreviewDots& dots, std::span<std::uint8_t> rgb);

}  // namespace velmora::zxfont
