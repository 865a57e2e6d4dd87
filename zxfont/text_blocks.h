// Text blocks for the fingerprint terminals' displays: a text (GBK bytes)
// and the 16-dot monochrome image of it, in the layout of one terminal
// kind. Glyph shapes come from a GlyphSource (glyph_source.h); cell
// placement, advance, bands and arrangements are decided here, the same for
// every source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::zxfont {

class GlyphSource;

enum class Arrangement {
  contiguous,   // all band-0 column bytes, then all band-1 column bytes
  interleaved,  // per 16-column chunk: 16 band-0 bytes, then 16 band-1 bytes
};

struct BlockLayout {
  std::size_t blockSize = 0;
  std::size_t textOffset = 0;
  std::size_t textLength = 0;
  std::size_t imageOffset = 0;
  std::size_t imageLength = 0;  // bytes; the columns it holds are imageLength / 2
  Arrangement arrangement = Arrangement::interleaved;
  bool countByte = false;  // byte 0 = 2 x the columns stored (the 216-byte user name layout)
};

// The layouts of the display text control's DeviceKind values 101, 201,
// 202, 1 and 2; nothing for any other value.
std::optional<BlockLayout> deviceKindLayout(std::int32_t deviceKind);

// The ZX30P control's own numbering: type 1 = DeviceKind 101's layout,
// type 2 = 201/202's, type 3 = a 128-byte text and a 2,048-byte image
// (1,024 columns), type 4 = DeviceKind 2's. Nothing for another type.
std::optional<BlockLayout> zx30Layout(int type);

enum class LineRule {
  none,       // columns follow each other
  lines128,   // the ZX30P control's rule: no character straddles column 128
};

// The whole block for `gbkText` (cut at its first zero byte): the text
// field holds the first textLength bytes, zero-padded; the image shows the
// first textLength + 1 bytes (a two-byte character starting at the last
// text byte is drawn whole; a lead byte without its second half is
// dropped), cut at the image field's end.
std::vector<std::uint8_t> buildBlock(const BlockLayout& layout, std::string_view gbkText, GlyphSource& glyphs,
                                     LineRule rule = LineRule::none);

// The text field of a block, up to its first zero byte (GBK bytes). Bytes
// the block lacks count as zero.
std::string textOfBlock(const BlockLayout& layout, std::span<const std::uint8_t> block);

}  // namespace velmora::zxfont
