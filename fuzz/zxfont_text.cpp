// The display text renderer on any bytes. Input: byte 0 chooses the layout
// (a DeviceKind of the control's table, a ZX30P type, or a value neither
// knows), byte 1's low bit the 128-column line rule; the rest is the text,
// drawn with the Unifont glyphs once as GBK bytes and once through the
// control as UTF-8.
//
// What must hold: a block is exactly its layout's size; the text field is
// the text's first bytes up to a zero, zero-padded; the count byte is twice
// the columns stored, at most the field's columns, and nothing follows the
// bytes it counts; the control answers false with an empty variant
// for an unknown DeviceKind and otherwise one element per block byte.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "automation/byte_packing.h"
#include "zxfont/glyph_source.h"
#include "zxfont/text_blocks.h"
#include "zxfont/text_image.h"
#include "zxfont/zxfont_control.h"

namespace {

namespace zxfont = velmora::zxfont;

void expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  __builtin_trap();
}

zxfont::GlyphSource& glyphs() {
  static const auto source = zxfont::unifontHexSource();
  return *source;
}

struct Choice {
  std::int32_t value;
  bool zx30Type;
};

constexpr std::array<Choice, 14> kChoices{{{101, false}, {201, false}, {202, false}, {1, false}, {2, false},
                                           {1, true}, {2, true}, {3, true}, {4, true},
                                           {0, false}, {102, false}, {-1, false}, {0, true}, {5, true}}};

void checkBlock(const zxfont::BlockLayout& layout, std::string_view text, const std::vector<std::uint8_t>& block) {
  expect(block.size() == layout.blockSize, "the block is not its layout's size");
  const std::string_view field = text.substr(0, std::min(text.find('\0'), layout.textLength));
  for (std::size_t i = 0; i < layout.textLength; ++i) {
    const std::uint8_t expected = i < field.size() ? static_cast<std::uint8_t>(field[i]) : 0;
    expect(block[layout.textOffset + i] == expected, "the text field is not the text's first bytes");
  }
  if (layout.countByte) {
    expect(block[0] % 2 == 0 && block[0] <= layout.imageLength, "the count byte is beyond the field");
    // The stored columns' band-0 bytes, then their band-1 bytes; zeros after them.
    for (std::size_t i = layout.imageOffset + block[0]; i < layout.blockSize; ++i)
      expect(block[i] == 0, "a byte past the counted columns is drawn");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const Choice choice = kChoices[data[0] % kChoices.size()];
  const auto rule = (data[1] & 1) != 0 ? zxfont::LineRule::lines128 : zxfont::LineRule::none;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

  const auto layout = choice.zx30Type ? zxfont::zx30Layout(choice.value) : zxfont::deviceKindLayout(choice.value);
  if (layout) {
    const auto block = zxfont::buildBlock(*layout, text, glyphs(), rule);
    checkBlock(*layout, text, block);
    const auto image = zxfont::renderText(text, layout->textLength + 1, glyphs(), rule);
    expect(image.width() <= (layout->textLength + 1) * (zxfont::kCellMaxColumns + zxfont::kLineColumns),
           "the image is wider than its characters");
    expect(zxfont::textOfBlock(*layout, block) == text.substr(0, std::min({text.find('\0'), layout->textLength})),
           "the text does not come back");
  }
  if (choice.zx30Type) return 0;

  zxfont::ZXFONTCtrl control(zxfont::unifontHexSource());
  velmora::automation::Variant bitmap(velmora::automation::Int32Array{1});
  const bool ok = control.GetTextBitmap(choice.value, text, bitmap);
  expect(ok == layout.has_value(), "the answer does not follow the DeviceKind");
  if (!ok) {
    expect(bitmap.isEmpty(), "a refused DeviceKind leaves a value");
    return 0;
  }
  const auto& array = bitmap.as<velmora::automation::Int32Array>();
  expect(array.size() == layout->blockSize, "not one element per block byte");
  expect(std::all_of(array.begin() + static_cast<std::ptrdiff_t>((layout->blockSize + 3) / 4), array.end(),
                     [](std::int32_t v) { return v == 0; }),
         "elements past the packed bytes are not zero");
  return 0;
}
