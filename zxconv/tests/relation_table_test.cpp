// The relation table of an Sh record, worked out by hand for a core at
// (100, 100) and minutiae straight above, right and left of it.
#include <gtest/gtest.h>

#include <array>

#include "zxconv/relation_table.h"
#include "zxconv/tests/template_builder.h"

namespace {

using namespace zxtest;
using Table = std::array<std::array<int, 10>, 13>;

Record coreRecord() {
  Record r;
  r.marker = 0x20;
  r.coreX = 100;
  r.coreY = 100;
  r.coreDirection = 10;
  r.count = 3;
  r.slots[0] = {100, 50, 3, 1};   // above the core: direction 64, distance 50
  r.slots[1] = {150, 100, 5, 1};  // right: direction 0
  r.slots[2] = {50, 100, 0, 1};   // left: direction 127
  return r;
}

Table tableOf(const Bytes& rec) {
  Table t{};
  for (std::size_t row = 0; row < 13; ++row)
    for (std::size_t col = 0; col < 10; ++col) t[row][col] = rec[272 + 10 * row + col];
  return t;
}

Bytes built(const Record& r) {
  Bytes rec(402, 0);
  putSh(rec, 0, r);
  EXPECT_TRUE(velmora::zxconv::buildRelationTable(rec));
  return rec;
}

// Rows 9-12 of pairs (0, 1), (1, 0) and (1, 2): from m0 to m1 right and below
// (224, 70 units); back left and above (96); from m1 to m2 left (127, where
// 127 - 128 = -1 rounds down to -1 / 8 = -1).
constexpr std::array<std::array<int, 3>, 4> kPairRows{{
    {70, 70, 100},
    {224, 96, 127},
    {(12 - 3) & 31, (-4 - 5) & 31, (-1 - 5) & 31},
    {(28 - 5) & 31, (12 - 3) & 31, (15 - 0) & 31},
}};

TEST(RelationTable, RowsForThreePairsThenTheListStops) {
  Record r = coreRecord();
  r.first = {0, 1, 1, 0, 1, 2, 0, 0, 0, 2};
  r.second = {1, 0, 2, 0, 2, 1, 0, 0, 0, 1};  // the fourth pair (0, 0) ends the list
  const Table t = tableOf(built(r));
  const std::array<std::array<int, 3>, 9> withCore{{
      {50, 50, 50},             // dA
      {50, 50, 50},             // dB
      {5, 27, 27},              // alphaA / 8 - D[a]
      {27, 5, 15},              // alphaB / 8 - D[b]
      {54, 246, 246},           // alphaA - core direction
      {246, 54, 117},           // alphaB - core direction
      {64, 0, 0},               // alphaA
      {0, 64, 127},             // alphaB
      {192, 64, 127},           // alphaB - alphaA
  }};
  for (std::size_t row = 0; row < 13; ++row)
    for (std::size_t col = 0; col < 10; ++col)
      EXPECT_EQ(t[row][col], col >= 3 ? 0 : row < 9 ? withCore[row][col] : kPairRows[row - 9][col])
          << "row " << row << " col " << col;
}

TEST(RelationTable, WithoutACoreRowsZeroToEightStayZero) {
  for (const bool noX : {true, false}) {
    Record r = coreRecord();
    (noX ? r.coreX : r.coreY) = 0;
    r.first = {0, 1, 1};
    r.second = {1, 0, 2};
    const Table t = tableOf(built(r));
    for (std::size_t col = 0; col < 3; ++col) {
      for (std::size_t row = 0; row < 9; ++row) EXPECT_EQ(t[row][col], 0) << row;
      for (std::size_t row = 9; row < 13; ++row) EXPECT_EQ(t[row][col], kPairRows[row - 9][col]) << row;
    }
  }
}

TEST(RelationTable, AnIndexPastTheCountReadsAZeroMinutia) {
  Record r = coreRecord();
  r.slots[3] = {20, 20, 7, 1};  // beyond the count: not read
  r.slots[57] = {30, 30, 9, 1};
  r.first = {0, 1};
  r.second = {3, 57};
  const Table t = tableOf(built(r));
  // m0 (100, 50) to (0, 0): left and above, atan(50 / 100) -> 18 -> 109;
  // the core to (0, 0): 45 degrees left and above -> 96, 141 units.
  EXPECT_EQ(t[9][0], 111);
  EXPECT_EQ(t[10][0], 109);
  EXPECT_EQ(t[1][0], 141);
  EXPECT_EQ(t[7][0], 96);
  EXPECT_EQ(t[3][0], 96 / 8);
  // m1 (150, 100) to (0, 0): left and above, atan(100 / 150) = 0.588 -> 23 -> 104.
  EXPECT_EQ(t[10][1], 104);
  EXPECT_EQ(t[12][1], 104 / 8);
}

TEST(RelationTable, RefusesACountAbove58OrAListedIndexAbove57) {
  struct Case {
    const char* what;
    std::uint8_t count, first, second;
    bool accepted;
  };
  for (const Case c : {Case{"count 58", 58, 0, 1, true}, Case{"count 59", 59, 0, 1, false},
                       Case{"index 57", 3, 57, 1, true}, Case{"first index 58", 3, 58, 1, false},
                       Case{"second index 200", 3, 0, 200, false}}) {
    Record r = coreRecord();
    r.count = c.count;
    r.first[0] = c.first;
    r.second[0] = c.second;
    r.first[2] = 99;  // after the (0, 0) pair: never read
    Bytes rec(402, 0);
    putSh(rec, 0, r);
    const Bytes before = rec;
    EXPECT_EQ(velmora::zxconv::buildRelationTable(rec), c.accepted) << c.what;
    if (!c.accepted) {
      EXPECT_EQ(rec, before) << c.what;
    }
  }
}

}  // namespace
