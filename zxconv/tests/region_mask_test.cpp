// The region mask: the hull walk, its widening and the cell test, worked out
// by hand for a few small point lists.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "zxconv/region_mask.h"

namespace {

using namespace velmora::zxconv;

bool outside(const RegionMask& mask, unsigned gx, unsigned gy) {
  const unsigned m = 32 * (gy / 8) + gx / 8;
  return (mask[m / 8] >> (m % 8) & 1) != 0;
}

// Every cell checked against a rule written out for the case.
void expectCells(const RegionMask& mask, const std::function<bool(unsigned, unsigned)>& inside) {
  for (unsigned gy = 0; gy < 256; gy += 8)
    for (unsigned gx = 0; gx < 256; gx += 8) EXPECT_EQ(outside(mask, gx, gy), !inside(gx, gy)) << gx << "," << gy;
}

TEST(RegionMask, NoPointsLeavesEveryCellOutside) {
  const RegionMask mask = regionMask({});
  for (const auto byte : mask) EXPECT_EQ(byte, 0xFF);
}

// Square (73, 73)-(183, 183), centroid (128, 128): the walk goes from the
// bottom-left corner up, right, down. Widened by the 45-degree offsets
// (-10, +9), (-9, -9), (+10, -9), (+9, +9) to (63, 192), (64, 64),
// (193, 64), (192, 192). Seen from (193, 64) the cells along the top edge lie
// at 127 against a reference of 128 (the edge before it ran at 0): outside.
// The other edges' cells are inside.
TEST(RegionMask, SquareWidenedWithItsTopEdgeCellsOutside) {
  const std::vector<Point> square{{73, 73}, {183, 73}, {183, 183}, {73, 183}};
  const auto hull = hullOf(square);
  EXPECT_EQ(hull, (std::vector<Point>{{73, 183}, {73, 73}, {183, 73}, {183, 183}}));
  expectCells(regionMask(square), [](unsigned gx, unsigned gy) { return gx >= 64 && gx <= 192 && gy >= 72 && gy <= 192; });
}

// Triangle (68, 128), (158, 98), (158, 158), centroid (128, 128), widened to
// (55, 128), (168, 89), (167, 167).
TEST(RegionMask, ThreePointsGiveTheWidenedTriangle) {
  const std::vector<Point> triangle{{158, 158}, {68, 128}, {158, 98}};
  EXPECT_EQ(hullOf(triangle), (std::vector<Point>{{68, 128}, {158, 98}, {158, 158}}));
  const RegionMask mask = regionMask(triangle);
  struct Case {
    unsigned gx, gy;
    bool inside;
  };
  for (const Case c : {Case{128, 128, true}, Case{56, 128, true},  // left of the points, inside the widened edge
                       Case{48, 128, false}, Case{160, 96, true},  // beyond (158, 98), inside the widening
                       Case{176, 128, false}, Case{128, 96, false}, Case{128, 104, true}, Case{0, 0, false},
                       Case{248, 248, false}})
    EXPECT_EQ(outside(mask, c.gx, c.gy), !c.inside) << c.gx << "," << c.gy;
}

// One point: the polygon is the point moved 13 up (sine 1023 at 64); its
// one edge runs from it to itself at 64, so the cells right of it (directions
// 192-255 and 0-64) are inside.
TEST(RegionMask, OnePointIsAHalfPlane) {
  expectCells(regionMask(std::vector<Point>{{100, 100}}), [](unsigned gx, unsigned) { return gx >= 104; });
}

// Two points (100, 100), (150, 100): the walk goes right, finds nothing from
// the second point (left is 255 past the reference), stays, then returns:
// vertices (100, 100), (150, 100), (150, 100), centroid (133, 100), widened
// to (87, 100), (164, 100), (164, 100). Only cells right and below of
// (164, 100) pass the last edge.
TEST(RegionMask, TwoPointsWalkAStepInPlace) {
  EXPECT_EQ(hullOf(std::vector<Point>{{100, 100}, {150, 100}}),
            (std::vector<Point>{{100, 100}, {150, 100}, {150, 100}}));
  expectCells(regionMask(std::vector<Point>{{100, 100}, {150, 100}}),
              [](unsigned gx, unsigned gy) { return gx >= 168 && gy >= 104; });
  // The second point widened to 264 is held at 255: nothing is right of it.
  expectCells(regionMask(std::vector<Point>{{100, 100}, {250, 100}}), [](unsigned, unsigned) { return false; });
}

// The triangle moved 60 left: its left vertex widened to -5 is held at 0,
// so the cell right of it is inside (a wrap to 251 would lose it).
TEST(RegionMask, WideningIsClampedAtZero) {
  const RegionMask mask = regionMask(std::vector<Point>{{98, 158}, {8, 128}, {98, 98}});
  EXPECT_FALSE(outside(mask, 8, 128));
  EXPECT_TRUE(outside(mask, 0, 128));  // the vertex itself: 64 from itself, beyond the edge's turn
  EXPECT_FALSE(outside(mask, 64, 128));
}

TEST(RegionMask, TiesGoToTheLaterSlotInTheWalkAndTheFirstAtTheStart) {
  // Start: smallest x, then the largest y.
  EXPECT_EQ(hullOf(std::vector<Point>{{50, 100}, {50, 120}, {90, 110}}).front(), (Point{50, 120}));
  // Two points in the same direction from the start: the later slot is taken.
  EXPECT_EQ(hullOf(std::vector<Point>{{10, 100}, {90, 100}, {50, 100}, {50, 170}})[1], (Point{50, 100}));
  EXPECT_EQ(hullOf(std::vector<Point>{{10, 100}, {50, 100}, {90, 100}, {50, 170}})[1], (Point{90, 100}));
}

// Equal points never lead back to the start: from each, every other lies
// at 64 and the later slot wins, so the walk swings between the last two
// slots. After its 57 steps the polygon keeps the 57 vertices walked; all
// sit at one point, which widens like a single point.
TEST(RegionMask, AWalkThatDoesNotReturnKeepsThe57VerticesWalked) {
  const std::vector<Point> same(3, Point{100, 100});
  EXPECT_EQ(hullOf(same), std::vector<Point>(57, Point{100, 100}));
  expectCells(regionMask(same), [](unsigned gx, unsigned) { return gx >= 104; });
}

// (100, 150) and two points at (150, 100): the walk steps to the later
// of the two, then swings between them and never returns. The centroid
// comes from the 57 steps, all at (150, 100) (not the 57 vertices, which
// would give (149, 100)): the pair is widened straight up to (150, 87) and
// (100, 150) away from it to (90, 159). Cells right of (150, 87) below
// the edge from (90, 159) are inside, those left of it outside.
TEST(RegionMask, AWalkThatDoesNotReturnTakesItsCentroidFromItsSteps) {
  const std::vector<Point> points{{100, 150}, {150, 100}, {150, 100}};
  const auto hull = hullOf(points);
  ASSERT_EQ(hull.size(), 57u);
  EXPECT_EQ(hull[0], (Point{100, 150}));
  const RegionMask mask = regionMask(points);
  struct Case {
    unsigned gx, gy;
    bool inside;
  };
  for (const Case c : {Case{152, 88, true}, Case{160, 80, true}, Case{152, 96, true}, Case{144, 88, false},
                       Case{152, 80, false}})
    EXPECT_EQ(outside(mask, c.gx, c.gy), !c.inside) << c.gx << "," << c.gy;
}

TEST(RegionMask, RecordMaskFromTheCountedSlotsAndRefusedAbove58) {
  std::vector<std::uint8_t> rec(400, 0);
  rec[11] = 1;
  rec[16] = 100;  // slot 0 (100, 100)
  rec[17] = 100;
  rec[20] = 10;  // slot 1, not counted
  rec[21] = 10;
  ASSERT_TRUE(buildRegionMask(rec));
  RegionMask mask;
  std::copy_n(rec.begin() + 272, 128, mask.begin());
  expectCells(mask, [](unsigned gx, unsigned) { return gx >= 104; });

  rec[11] = 59;
  const auto before = rec;
  EXPECT_FALSE(buildRegionMask(rec));
  EXPECT_EQ(rec, before);
}

}  // namespace
