/*
 * Fills one terminal kind's fixed-size block. buildBlock renders the text and passes the image to
 * blockOf, which copies the cut text into the text field, arranges the image's columns into band
 * bytes for the image field, and sets the optional count byte. textOfBlock reads the text field
 * back.
 */
#include "zxfont/text_blocks.h"

#include <algorithm>

#include "zxfont/text_image.h"

namespace velmora::zxfont {
namespace {

std::string_view upToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

std::vector<std::uint8_t> blockOf(const BlockLayout& layout, std::string_view gbkText, const TextImage& image) {
  std::vector<std::uint8_t> block(layout.blockSize, 0);
  const std::string_view text = upToZero(gbkText).substr(0, layout.textLength);
  std::copy(text.begin(), text.end(), block.begin() + static_cast<std::ptrdiff_t>(layout.textOffset));

  // Each column takes two bytes, one per band, so the field holds imageLength / 2 columns. For
  // example, a 20-column image in a 32-byte field stores 16 columns.
  const std::size_t stored = std::min(image.width(), layout.imageLength / 2);
  const auto bands = arrangeBands(image, stored, layout.arrangement);
  // Interleaved output is padded to whole 16-column chunks and can run past the field, so it is
  // cut here.
  const std::size_t length = std::min(bands.size(), layout.imageLength);
  std::copy_n(bands.begin(), length, block.begin() + static_cast<std::ptrdiff_t>(layout.imageOffset));
  if (layout.countByte) block[0] = static_cast<std::uint8_t>(2 * stored);
  return block;
}

std::vector<std::uint8_t> buildBlock(const BlockLayout& layout, std::string_view gbkText, GlyphSource& glyphs,
                                     LineRule rule) {
  return blockOf(layout, gbkText, renderText(gbkText, layout.textLength + 1, glyphs, rule));
}

std::string textOfBlock(const BlockLayout& layout, std::span<const std::uint8_t> block) {
  std::string text;
  for (std::size_t i = layout.textOffset; i < layout.textOffset + layout.textLength && i < block.size(); ++i) {
    if (block[i] == 0) break;
    text.push_back(static_cast<char>(block[i]));
  }
  return text;
}

}  // namespace velmora::zxfont
