// The converter's lookup tables: distance and angle over byte offsets, the
// quadrant map and the 16-bit cosine and sine. Built once per process on
// first use (thread-safe) and shared by every control and call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora::zxconv {

inline constexpr std::size_t kTableSide = 256;
inline constexpr std::size_t kTableSize = kTableSide * kTableSide;
// Fixed-point scale of the cosine and sine (1024 = 1).
inline constexpr int kTrigScale = 1024;

struct LookupTables {
  // Indexed [dy][dx] as dy * 256 + dx. The last two bytes of each are not
  // table values: they hold the sum S of the 65,534 bytes before them,
  // byte 65,534 the low 8 bits of S / 256 and byte 65,535 S mod 256.
  std::array<std::uint8_t, kTableSize> distance;  // min(255, trunc(hypot))
  std::array<std::uint8_t, kTableSize> angle;     // 0-63 for a quarter turn; 63 when dx = 0
  std::array<std::uint8_t, 256> quadrant;         // offset + angle -> direction
  std::array<std::int16_t, 256> cosine;           // trunc(1024 cos), three values pinned
  std::array<std::int16_t, 256> sine;

  std::uint8_t dist(unsigned dy, unsigned dx) const { return distance[dy * kTableSide + dx]; }
  std::uint8_t atn(unsigned dy, unsigned dx) const { return angle[dy * kTableSide + dx]; }
};

// The process's tables, built on the first call.
const LookupTables& lookupTables();

}  // namespace velmora::zxconv
