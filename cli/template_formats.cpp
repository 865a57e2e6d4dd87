/*
 * Holds the five template formats as constants and recognises the four whose marker sits at byte
 * 8. plainByte strips the position-dependent scramble from one byte, so formatAtByte8 can compare
 * a marker in either form. scrambleOver applies the library's scramble to a prefix of a buffer.
 */
#include "template_formats.h"

#include <algorithm>

#include "controls/shared/fingerprint_blocks.h"
#include "zxconv/conversions.h"

namespace tplconv {

namespace zx = velmora::zxconv;

namespace {

constexpr std::size_t kMarkerAt = 8;
constexpr std::size_t kKrn7MarkerAt = 32;  // after the 32-byte identity text

constexpr Format kSh {"Sh", zx::kShMarker, kMarkerAt, zx::kShSize};
constexpr Format kArm {"Arm", zx::kArmMarker, kMarkerAt, zx::kArmSize};
constexpr Format kAr {"Ar", zx::kArMarker, kMarkerAt, zx::kArSize};
constexpr Format kSh3 {"Sh3", zx::kSh3Marker, kMarkerAt, zx::kSh3Size};
constexpr Format kKrn7 {"KRN7", zx::kKrn7Marker, kKrn7MarkerAt, zx::kKrn7Size};

}  // namespace

const Format& shFormat() { return kSh; }
const Format& armFormat() { return kArm; }
const Format& arFormat() { return kAr; }
const Format& sh3Format() { return kSh3; }
const Format& krn7Format() { return kKrn7; }

std::uint8_t plainByte(std::span<const std::uint8_t> bytes, std::size_t at, bool scrambled) {
  // The mask is the byte's index, cut to 8 bits, XORed with kTemplateMask. When scrambled is false
  // the mask is 0 and the byte comes back unchanged.
  const std::uint8_t mask = scrambled ? static_cast<std::uint8_t>(at) ^ velmora::controls::kTemplateMask : 0;
  return bytes[at] ^ mask;
}

std::optional<Format> formatAtByte8(std::span<const std::uint8_t> bytes, bool scrambled) {
  if (bytes.size() <= kMarkerAt) return std::nullopt;
  const std::uint8_t marker = plainByte(bytes, kMarkerAt, scrambled);
  // KRN7 is not tried here because its marker sits at byte 32.
  for (const Format* f : {&kSh, &kArm, &kAr, &kSh3}) {
    if (f->marker == marker) return *f;
  }
  return std::nullopt;
}

void scrambleOver(std::span<std::uint8_t> bytes, std::size_t size) {
  // The size is clipped to the span's length, so a larger size scrambles the whole span.
  velmora::controls::scrambleTemplate(bytes.first(std::min(size, bytes.size())));
}

}  // namespace tplconv
