/*
 * Supplies the NameRenderer that lays out GBK text with the zx30 layout for the given type. An
 * unknown type yields an empty block.
 */
#include "controls/zx30/name_images.h"

#include "zxfont/glyph_source.h"
#include "zxfont/text_blocks.h"

namespace velmora::controls::zx30 {

NameRenderer displayTextRenderer() {
  return [](int type, std::string_view gbkText) -> std::vector<std::uint8_t> {
    const auto layout = zxfont::zx30Layout(type);
    if (!layout) return {};
    return zxfont::buildBlock(*layout, gbkText, *zxfont::defaultGlyphSource(), zxfont::LineRule::lines128);
  };
}

}  // namespace velmora::controls::zx30
