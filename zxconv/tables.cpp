/*
 * Builds the converter's lookup tables once and returns a shared read-only reference.
 * lookupTables() keeps them in a function-local static, so the first caller runs build() and any
 * other first callers wait for that single initialisation. build() fills the two 256 x 256 byte
 * tables and their sum bytes, then the 256-entry quadrant, cosine and sine tables.
 */
#include "zxconv/tables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::zxconv {
namespace {

// Quarter-turn angle scale as the terminals compute it (a hair below 128/pi,
// so a 45-degree angle comes out as 31).
constexpr double kAngleScale = 40.74366482962607;

// The last two bytes of a 64 KB table take the sum of the others.
void storeSumBytes(std::array<std::uint8_t, kTableSize>& table) {
  // The sum is at most 65,534 x 255 = 16,711,170, so it fits in 32 bits. sum / 256 can exceed 255,
  // and the cast keeps only its low 8 bits.
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 2 < kTableSize; ++i) sum += table[i];
  table[kTableSize - 2] = static_cast<std::uint8_t>(sum / 256);
  table[kTableSize - 1] = static_cast<std::uint8_t>(sum % 256);
}

std::uint8_t quadrantOf(unsigned t) {
  // Examples: 10 gives 117, 64 gives 128, 130 gives 2, and 200 gives -9, which is stored as 247.
  if (t < 64) return static_cast<std::uint8_t>(127 - t);
  if (t < 128) return static_cast<std::uint8_t>(t + 64);
  if (t < 192) return static_cast<std::uint8_t>(t - 128);
  return static_cast<std::uint8_t>(191 - static_cast<int>(t));
}

LookupTables build() {
  LookupTables t{};
  for (unsigned dy = 0; dy < kTableSide; ++dy) {
    for (unsigned dx = 0; dx < kTableSide; ++dx) {
      const double length = std::hypot(static_cast<double>(dy), static_cast<double>(dx));
      // dy = 3 and dx = 4 give 5. dy = dx = 255 give 360.6, which is clamped to 255.
      t.distance[dy * kTableSide + dx] = static_cast<std::uint8_t>(std::min(255.0, std::trunc(length)));
      // dx = 0, including dy = dx = 0, takes 63. dy = dx = 1 gives atan 1 x 40.7437 = 31.9999,
      // which truncates to 31.
      const double angle =
          dx == 0 ? 63.0 : std::trunc(std::atan(static_cast<double>(dy) / static_cast<double>(dx)) * kAngleScale);
      t.angle[dy * kTableSide + dx] = static_cast<std::uint8_t>(angle);
    }
  }
  storeSumBytes(t.distance);
  storeSumBytes(t.angle);
  for (unsigned i = 0; i < 256; ++i) {
    t.quadrant[i] = quadrantOf(i);
    const double a = 2.0 * std::numbers::pi * i / 256.0;
    t.cosine[i] = static_cast<std::int16_t>(std::trunc(kTrigScale * std::cos(a)));
    t.sine[i] = static_cast<std::int16_t>(std::trunc(kTrigScale * std::sin(a)));
  }
  // These are set after the loop and overwrite its values at these indices, where the loop
  // computes -1024 and +1024.
  t.cosine[128] = -1023;
  t.sine[64] = 1023;
  t.sine[192] = -1023;
  return t;
}

}  // namespace

const LookupTables& lookupTables() {
  static const LookupTables tables = build();
  return tables;
}

}  // namespace velmora::zxconv
