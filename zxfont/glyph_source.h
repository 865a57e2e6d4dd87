// Where glyph shapes come from: for one character, its monochrome black-box
// bitmap with the placement values a font reports. Sources differ in shapes
// only; text_blocks.h places them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::zxfont {

struct Glyph {
  int width = 0;    // black box, in dots
  int height = 0;
  int originX = 0;  // black box's left edge from the pen position
  int originY = 0;  // black box's top edge above the baseline
  int advance = 0;  // the cell advance
  // height rows of width dots, row by row; non-zero = set.
  std::vector<std::uint8_t> dots;

  bool dot(int x, int y) const { return dots[static_cast<std::size_t>(y * width + x)] != 0; }
};

enum class CharWidth {
  single,  // a byte below 0x80
  twin,    // a two-byte GBK character
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // The glyph of Unicode character `code`; nothing when the source has none.
  // Must be safe to call from several threads at once.
  virtual std::optional<Glyph> glyph(char32_t code, CharWidth width) = 0;
};

// GNU Unifont from its .hex file (default: the one the unifont package
// installs); the black box is the tight box of set dots. Throws
// std::runtime_error when the file cannot be read.
std::shared_ptr<GlyphSource> unifontHexSource(const std::string& path = "/usr/share/unifont/unifont.hex");

// FreeType through fontconfig: "Arial" at 18 pixels, 4 (single-byte) or 8
// (two-byte) wide as a horizontal scale, fontconfig's substitute where Arial
// is absent and its CJK fallback for characters the face lacks; monochrome.
// With `fontFile`, that file alone. Throws std::runtime_error when no face
// can be loaded.
std::shared_ptr<GlyphSource> freetypeSource(const std::string& fontFile = {});

// How a FreeType source sizes its faces. The height is the face's cell
// (ascent plus descent) in pixels. A width is the average character width
// it is scaled to, horizontally only: for single-byte characters the
// weighted average advance of the lower-case letters and the space (the
// classic average-width weights), for two-byte characters half the em, as
// an ideograph is one em wide and the width counts half-width units. A
// width of 0 leaves the face unscaled.
struct FaceSize {
  double cellHeight = 18;
  double singleWidth = 4;
  double twinWidth = 8;
};

std::shared_ptr<GlyphSource> freetypeSource(const std::string& fontFile, const FaceSize& size);

// The source the controls use: freetypeSource(), or unifontHexSource() when
// the environment variable VELMORA_GLYPHS is "unifont". One per process,
// made on first use. When the chosen source cannot be made the other one is
// taken, and when neither can, a source without glyphs (images stay blank,
// texts still travel): never throws.
std::shared_ptr<GlyphSource> defaultGlyphSource();

}  // namespace velmora::zxfont
