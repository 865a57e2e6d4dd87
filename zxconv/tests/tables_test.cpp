// The lookup tables and the direction between two points.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

#include "zxconv/direction.h"
#include "zxconv/tables.h"

namespace {

using namespace velmora::zxconv;

// The last two bytes hold the sum of all the others: high byte, low byte.
void expectSumBytes(const std::array<std::uint8_t, kTableSize>& table) {
  const std::uint32_t sum = std::accumulate(table.begin(), table.end() - 2, std::uint32_t{0});
  EXPECT_EQ(table[65534], static_cast<std::uint8_t>(sum / 256));
  EXPECT_EQ(table[65535], static_cast<std::uint8_t>(sum % 256));
}

TEST(LookupTables, DistanceIsTruncatedAndCappedWithTheSumBytesAtTheEnd) {
  const auto& t = lookupTables();
  struct Case {
    unsigned dy, dx;
    std::uint8_t expected;
  };
  for (const Case c : {Case{0, 0, 0}, Case{4, 3, 5}, Case{1, 1, 1}, Case{10, 10, 14}, Case{0, 255, 255},
                       Case{180, 180, 254}, Case{181, 181, 255}, Case{255, 253, 255}})
    EXPECT_EQ(t.dist(c.dy, c.dx), c.expected) << c.dy << "," << c.dx;
  expectSumBytes(t.distance);
  // Not the capped distance they stand in place of.
  EXPECT_FALSE(t.dist(255, 254) == 255 && t.dist(255, 255) == 255);
}

TEST(LookupTables, AngleUsesTheTerminalsScaleWithTheSumBytesAtTheEnd) {
  const auto& t = lookupTables();
  struct Case {
    unsigned dy, dx;
    std::uint8_t expected;
  };
  // atan(1/2) * 40.7437 = 18.89; at 45 degrees the scale gives 31.9999995.
  for (const Case c : {Case{0, 5, 0}, Case{5, 0, 63}, Case{0, 0, 63}, Case{1, 2, 18}, Case{1, 1, 31},
                       Case{100, 100, 31}, Case{255, 1, 63}, Case{1, 255, 0}})
    EXPECT_EQ(t.atn(c.dy, c.dx), c.expected) << c.dy << "," << c.dx;
  expectSumBytes(t.angle);
}

TEST(LookupTables, QuadrantMapAndTrigonometryWithTheirExceptions) {
  const auto& t = lookupTables();
  const std::pair<unsigned, std::uint8_t> quadrant[] = {{0, 127}, {63, 64}, {64, 128}, {127, 191},
                                                        {128, 0},  {191, 63}, {192, 255}, {255, 192}};
  for (const auto& [index, value] : quadrant) EXPECT_EQ(t.quadrant[index], value) << index;

  // 1024 cos 45 degrees = 724.08; the negative values truncate toward zero.
  EXPECT_EQ(t.cosine[0], 1024);
  EXPECT_EQ(t.cosine[32], 724);
  EXPECT_EQ(t.cosine[64], 0);
  EXPECT_EQ(t.cosine[96], -724);
  EXPECT_EQ(t.cosine[128], -1023);
  EXPECT_EQ(t.cosine[192], 0);
  EXPECT_EQ(t.sine[0], 0);
  EXPECT_EQ(t.sine[64], 1023);
  EXPECT_EQ(t.sine[128], 0);
  EXPECT_EQ(t.sine[192], -1023);
  EXPECT_EQ(t.sine[224], -724);
}

TEST(Direction, QuadrantsStraightLinesAndEqualPoints) {
  const auto& t = lookupTables();
  const Point from{100, 100};
  struct Case {
    Point to;
    std::uint8_t expected;
  };
  for (const Case c : {Case{{100, 100}, 64},  // equal points
                       Case{{150, 100}, 0}, Case{{100, 50}, 64}, Case{{50, 100}, 127}, Case{{100, 150}, 191},
                       Case{{150, 50}, 31}, Case{{50, 50}, 96}, Case{{50, 150}, 159}, Case{{150, 150}, 224},
                       Case{{200, 150}, 237}})  // right and below, atan(1/2) -> 191 - (192 + 18) mod 256
    EXPECT_EQ(direction(t, from, c.to), c.expected) << int(c.to.x) << "," << int(c.to.y);
  EXPECT_EQ(distance(t, from, {150, 150}), 70);
}

TEST(Direction, QuadrantIndexWrapsWhereTheAngleTableHoldsItsSumBytes) {
  const auto& t = lookupTables();
  // Right and below by 255 and 254/255 reads the angle table's sum bytes.
  for (const std::uint8_t x : {254, 255}) {
    const std::uint8_t atn = t.angle[255 * 256 + x];
    EXPECT_EQ(direction(t, {0, 0}, {x, 255}), t.quadrant[(192u + atn) % 256]) << int(x);
  }
}

}  // namespace
