/*
 * Draws a GBK text as dot columns, one character cell after another from walkText and renderCell.
 * arrangeBands then turns those columns into the two band byte sequences a block stores, reading
 * columns past the image's width as blank.
 */
#include "zxfont/text_image.h"

namespace velmora::zxfont {

TextImage renderText(std::string_view gbk, std::size_t byteLimit, GlyphSource& glyphs, LineRule rule) {
  TextImage image;
  for (const TextChar c : walkText(gbk, byteLimit)) {
    const auto cell = renderCell(c, glyphs);
    if (!cell) continue;
    if (rule == LineRule::lines128) {
      // used is the count of columns already on the current 128-column line. At width 120, a
      // 16-column cell would end at 136, so 8 blank columns push it to 128. A cell starting a line
      // is never moved, even when wider than 128.
      const std::size_t used = image.width() % kLineColumns;
      if (used != 0 && used + cell->size() > kLineColumns) image.columns.resize(image.width() + kLineColumns - used, 0);
    }
    image.columns.insert(image.columns.end(), cell->begin(), cell->end());
  }
  return image;
}

namespace {

constexpr std::size_t kChunkColumns = 16;

std::uint8_t bandByte(const TextImage& image, std::size_t column, int band) {
  if (column >= image.width()) return 0;
  // Band 0 is the column's low byte and band 1 its high byte.
  return static_cast<std::uint8_t>(image.columns[column] >> (8 * band));
}

}  // namespace

std::vector<std::uint8_t> arrangeBands(const TextImage& image, std::size_t columns, Arrangement arrangement) {
  std::vector<std::uint8_t> bytes;
  if (arrangement == Arrangement::contiguous) {
    bytes.reserve(2 * columns);
    for (int band = 0; band < 2; ++band)
      for (std::size_t c = 0; c < columns; ++c) bytes.push_back(bandByte(image, c, band));
    return bytes;
  }
  const std::size_t chunks = (columns + kChunkColumns - 1) / kChunkColumns;
  bytes.reserve(chunks * 2 * kChunkColumns);
  for (std::size_t chunk = 0; chunk < chunks; ++chunk)
    for (int band = 0; band < 2; ++band)
      for (std::size_t k = 0; k < kChunkColumns; ++k) {
        const std::size_t c = chunk * kChunkColumns + k;
        bytes.push_back(c < columns ? bandByte(image, c, band) : 0);
      }
  return bytes;
}

}  // namespace velmora::zxfont
