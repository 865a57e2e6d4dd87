// The template converter on any bytes. Input: byte 0 chooses the operation
// (the six conversions, the general method through the control), byte 1
// bit 0 whether the rest is taken as plain bytes and scrambled first (so
// that markers and counts are reachable), bit 1 whether the output is a byte
// shorter than its format, byte 2 the general method's direction (signed);
// the rest is the template, of any length.
//
// What must hold: nothing is read or written outside the buffers; a refused
// template leaves the output exactly as it was; an accepted one writes its
// format's size and nothing past it; the general method leaves its output
// Variant untouched unless it converted, and then gives 1,836 elements.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "automation/byte_packing.h"
#include "controls/shared/fingerprint_blocks.h"
#include "zxconv/conversions.h"
#include "zxconv/zxconv_control.h"

namespace {

namespace zxconv = velmora::zxconv;
using velmora::automation::Int32Array;
using velmora::automation::Variant;

void expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  __builtin_trap();
}

constexpr std::uint8_t kPattern = 0xA5;

bool typed(std::uint8_t op, const std::vector<std::uint8_t>& in, std::span<std::uint8_t> out) {
  switch (op) {
    case 0: return zxconv::shToArm(in, out);
    case 1: return zxconv::armToSh(in, out);
    case 2: return zxconv::arToArm(in, out);
    case 3: return zxconv::armToKrn7(std::string_view(reinterpret_cast<const char*>(in.data()), std::min<std::size_t>(in.size(), 40)), in, out);
    case 4: return zxconv::krn7ToArm(in, out);
    default: return zxconv::sh3ToSh(in, out);
  }
}

constexpr std::array<std::size_t, 6> kOutputSizes{zxconv::kArmSize, zxconv::kShSize,   zxconv::kArmSize,
                                                  zxconv::kKrn7Size, zxconv::kArmSize, zxconv::kShSize};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t op = data[0] % 7;
  const bool plain = (data[1] & 1) != 0;
  const bool shortOutput = (data[1] & 2) != 0;
  const auto direction = static_cast<std::int32_t>(static_cast<std::int8_t>(data[2]));
  std::vector<std::uint8_t> in(data + 3, data + size);
  if (plain) velmora::controls::scrambleTemplate(in);

  if (op < 6) {
    const std::size_t format = kOutputSizes[op];
    // The output exactly the format's size (or a byte short) on the heap,
    // so that a write past it is caught; a margin checked separately.
    std::vector<std::uint8_t> out(shortOutput ? format - 1 : format, kPattern);
    const bool ok = typed(op, in, out);
    expect(!(ok && shortOutput), "a short output was accepted");
    if (!ok) expect(std::all_of(out.begin(), out.end(), [](auto b) { return b == kPattern; }), "a refusal wrote output");
    std::vector<std::uint8_t> wide(format + 16, kPattern);
    const bool again = typed(op, in, wide);
    if (!shortOutput) expect(again == ok, "the answer depends on the call");
    expect(std::all_of(wide.begin() + static_cast<std::ptrdiff_t>(format), wide.end(),
                       [](auto b) { return b == kPattern; }),
           "written past the format's size");
    if (ok) expect(std::equal(out.begin(), out.end(), wide.begin()), "two calls differ");
    return 0;
  }

  zxconv::ZXCONVCtrl control;
  const Int32Array before(4, 0x5A5A5A5A);
  Variant output(before);
  const Variant input(velmora::automation::packBytes(in));
  const std::int32_t code = control.ZxConvGeneral(0, 0, 0, input, output, direction);
  const bool converted = !(output.holds<Int32Array>() && output.as<Int32Array>() == before);
  if (!converted) return 0;
  expect(code == 0, "a failure wrote the output");
  expect(output.as<Int32Array>().size() == zxconv::kShSize, "not 1,836 elements");
  return 0;
}
