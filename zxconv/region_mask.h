// The region mask of an Arm record: 32 x 32 cells of 8 x 8 units, bit 1 for
// a cell outside the minutiae's hull widened by 14 units, 0 inside. Cell m
// (row-major) is bit m mod 8 of mask byte m / 8.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "zxconv/direction.h"
#include "zxconv/template_layout.h"

namespace velmora::zxconv {

using RegionMask = std::array<std::uint8_t, kMaskSize>;

// The hull walked over the points (at most 57 vertices, in walk order),
// before widening. Empty for no points. A walk that has not come back to
// its start after 57 steps (58 points round a hull, or equal points the
// walk swings between) keeps the 57 vertices it has walked; the centroid
// the widening moves away from is still taken over the points of the 57
// steps (hull[1] to hull[57]), as for a walk that came back (hull[1] to
// the start again).
std::vector<Point> hullOf(std::span<const Point> points);

// The mask of the points. Without any point there is no hull: every cell
// is outside.
RegionMask regionMask(std::span<const Point> points);

// The mask of a 400-byte Arm record's counted minutiae written to its bytes
// 272-399. False, the record untouched, when the count is above 58.
bool buildRegionMask(std::span<std::uint8_t> armRecord);

}  // namespace velmora::zxconv
