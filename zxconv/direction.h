// Distance and direction between two byte points through the lookup tables.
// A direction has 256 steps per turn: right and above 0-63, left and above
// 64-127, left and below 128-191, right and below 192-255 (y grows
// downwards); two equal points give 64.
#pragma once

#include <cstdint>

#include "zxconv/tables.h"

namespace velmora::zxconv {

struct Point {
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

inline unsigned absDiff(std::uint8_t a, std::uint8_t b) { return a < b ? b - a : a - b; }

inline std::uint8_t distance(const LookupTables& t, Point from, Point to) {
  return t.dist(absDiff(from.y, to.y), absDiff(from.x, to.x));
}

// The quadrant offset plus the angle can pass 255 where the angle table
// holds its sum bytes; the index wraps so that it stays in the map.
inline std::uint8_t direction(const LookupTables& t, Point from, Point to) {
  const unsigned offset = (from.x < to.x ? 128u : 0u) + (from.y < to.y ? 64u : 0u);
  return t.quadrant[(offset + t.atn(absDiff(from.y, to.y), absDiff(from.x, to.x))) % 256];
}

}  // namespace velmora::zxconv
