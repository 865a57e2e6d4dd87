/*
 * Moves record fields between the Arm layout and the Sh and KRN7 layouts, and rebuilds minutia
 * areas. Both directions walk the same kSharedFields table: they read one offset column and write
 * the other. They then set bytes 0 and 1 and, for KRN7, copy the 128-byte region mask at 272. No
 * function here checks span lengths, so callers must pass records long enough for every offset
 * used.
 */
#include "zxconv/template_layout.h"

#include <algorithm>

namespace velmora::zxconv {
namespace {

struct Field {
  std::size_t arm;
  std::size_t other;  // offset in the Sh / KRN7 record
  std::size_t size;
};

// Bytes 1-10, core and byte 15, minutiae, byte 248, the count, 249-271.
constexpr std::array<Field, 6> kSharedFields{{
    {1, 1, 10}, {12, 11, 4}, {16, 15, kMinutiaAreaSize}, {248, 247, 1}, {11, 248, 1}, {249, 249, 23}}};

void copyField(std::span<const std::uint8_t> from, std::size_t at, std::span<std::uint8_t> to, std::size_t into,
               std::size_t size) {
  // No bounds check: both from and to must extend at least size bytes past their offsets.
  std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(at), size, to.begin() + static_cast<std::ptrdiff_t>(into));
}

}  // namespace

std::optional<Minutiae> countedMinutiae(std::span<const std::uint8_t> area, std::size_t count) {
  // A count of 58 still fits the slots; 59 would read past them.
  if (count > kMinutiaSlots) return std::nullopt;
  Minutiae m{};
  for (std::size_t k = 0; k < count; ++k)
    m[k] = {area[k * 4], area[k * 4 + 1], area[k * 4 + 2], area[k * 4 + 3]};
  return m;
}

void armToRecord(std::span<const std::uint8_t> arm, RecordKind to, std::uint8_t marker, std::span<std::uint8_t> out) {
  // The shared copy writes bytes 1-10, byte 1 included, so the marker and the KRN7 zero must come
  // after it. Bytes outside the fields, such as an Sh relation table, keep whatever out already
  // held.
  for (const auto& f : kSharedFields) copyField(arm, f.arm, out, f.other, f.size);
  out[0] = marker;
  if (to == RecordKind::krn7) {
    out[1] = 0;
    copyField(arm, kMaskOffset, out, kMaskOffset, kMaskSize);
  }
}

void recordToArm(std::span<const std::uint8_t> record, RecordKind from, std::span<std::uint8_t> arm) {
  for (const auto& f : kSharedFields) copyField(record, f.other, arm, f.arm, f.size);
  arm[0] = kArmMarker;
  if (from == RecordKind::krn7) {
    arm[1] = 0;
    copyField(record, kMaskOffset, arm, kMaskOffset, kMaskSize);
  }
}

std::size_t packMinutiae(const std::array<std::uint8_t, kMinutiaAreaSize>& slots, std::size_t count, bool counted,
                         std::span<std::uint8_t> area) {
  // The area is cleared first so that every slot after the last one taken comes out zero.
  std::fill_n(area.begin(), kMinutiaAreaSize, 0);
  const std::size_t last = counted ? std::min(count, kMinutiaSlots) : kMinutiaSlots;
  std::size_t taken = 0;
  for (std::size_t k = 0; k < last; ++k) {
    const std::uint8_t* s = &slots[k * kMinutiaSize];
    // A slot with x or y at zero is skipped in both modes.
    if (s[0] == 0 || s[1] == 0) continue;
    // This is the type with its low 3 bits cleared: 18 and 23 give 16, 9 gives 8, and 3 gives 0.
    // It filters only when uncounted.
    const unsigned kind = s[3] & ~7u & 0xFFu;
    if (!counted && (kind == 0 || kind == 16)) continue;
    std::uint8_t* d = &area[taken * kMinutiaSize];
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    // Only the low 3 bits are kept: 18 becomes 2 and 0xFF becomes 7.
    d[3] = static_cast<std::uint8_t>(s[3] & 7);
    ++taken;
  }
  return taken;
}

}  // namespace velmora::zxconv
