// The process's glyph source.
#include <cstdlib>
#include <string_view>

#include "zxfont/glyph_source.h"

namespace velmora::zxfont {
namespace {

// Draws nothing: what is left when no font at all can be loaded, so that a
// control still answers (with empty images) instead of failing.
class NoGlyphs final : public GlyphSource {
 public:
  std::optional<Glyph> glyph(char32_t, CharWidth) override { return std::nullopt; }
};

std::shared_ptr<GlyphSource> makeDefault() {
  const char* choice = std::getenv("VELMORA_GLYPHS");
  const bool unifont = choice != nullptr && std::string_view(choice) == "unifont";
  try {
    return unifont ? unifontHexSource() : freetypeSource();
  } catch (...) {
  }
  try {
    return unifont ? freetypeSource() : unifontHexSource();
  } catch (...) {
  }
  return std::make_shared<NoGlyphs>();
}

}  // namespace

std::shared_ptr<GlyphSource> defaultGlyphSource() {
  static const std::shared_ptr<GlyphSource> source = makeDefault();
  return source;
}

}  // namespace velmora::zxfont
