// The display text control's SetTextBitmap on any array. Input: byte 0
// chooses the DeviceKind (the table's and a few unknown ones); the rest,
// four bytes to an element (a last partial one zero-padded), is the array.
//
// What must hold: the text is valid UTF-8; it is empty for an unknown
// DeviceKind; otherwise it is the GBK text field of the bytes the array
// holds, up to its first zero, and reading never goes past the array.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "automation/byte_packing.h"
#include "platform/text_codec.h"
#include "zxfont/text_blocks.h"
#include "zxfont/zxfont_control.h"

namespace {

namespace zxfont = velmora::zxfont;

void expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  __builtin_trap();
}

constexpr std::array<std::int32_t, 9> kKinds{101, 201, 202, 1, 2, 0, 3, 102, -101};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::int32_t kind = kKinds[data[0] % kKinds.size()];
  velmora::automation::Int32Array array((size - 1 + 3) / 4, 0);
  if (size > 1) std::memcpy(array.data(), data + 1, size - 1);

  zxfont::ZXFONTCtrl control(nullptr);
  std::string text = "old";
  control.SetTextBitmap(kind, text, velmora::automation::Variant(array));
  expect(velmora::platform::isValidUtf8(text), "the text is not UTF-8");

  const auto layout = zxfont::deviceKindLayout(kind);
  if (!layout) {
    expect(text.empty(), "an unknown DeviceKind gives a text");
    return 0;
  }
  std::string field;
  for (std::size_t i = layout->textOffset; i < layout->textOffset + layout->textLength && i + 1 < size; ++i) {
    if (data[1 + i] == 0) break;
    field.push_back(static_cast<char>(data[1 + i]));
  }
  expect(text == velmora::platform::decode(velmora::platform::CodePage::Gbk, field).text,
         "the text is not the field of the bytes given");
  return 0;
}
