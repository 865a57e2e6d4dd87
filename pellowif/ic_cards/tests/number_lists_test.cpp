// Number lists as callers write them and the listings the library gives back.
#include <gtest/gtest.h>

#include "pellowif/ic_cards/number_lists.h"

namespace pellowif::ic_cards {
namespace {

TEST(NumberLists, ParsesNumbersRangesAndSeparators) {
  struct Case {
    const char* text;
    std::vector<int> numbers;
  };
  const Case cases[] = {
      {"1,3-5", {1, 3, 4, 5}},
      {"7;2_4", {7, 2, 3, 4}},
      {"12 34,5", {34, 5}},        // a blank drops the number before it
      {"255,256,1", {255}},        // a number above 255 ends the list
      {"-3,4", {}},                // a range without a start ends it too
      {"9-", {}},                  // a range never completed
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseNumberList(c.text), c.numbers) << c.text;
}

TEST(NumberLists, MaskBitsAndTheirListingRoundTrip) {
  const GroupMask mask = maskOf(parseNumberList("1,3-5"));
  EXPECT_EQ(mask[0], 0b00111010);
  EXPECT_EQ(listOfMask(mask), "1,3-5");
  EXPECT_EQ(listOfMask(maskOf(parseNumberList("0,2,8-15,254-255"))), "0,2,8-15,254-255");
  EXPECT_EQ(listOfMask(GroupMask{}), "");
}

TEST(NumberLists, GroupBlockRepeatsTheLastNumberAndListsItOnce) {
  std::array<std::uint8_t, 16> sevens;
  sevens.fill(7);
  EXPECT_EQ(listOfGroupBlock(sevens), "7");

  const auto block = groupBlockOf(parseNumberList("4,9-11"));
  EXPECT_EQ(block[0], 4);
  EXPECT_EQ(block[3], 11);
  EXPECT_EQ(block[15], 11);
  EXPECT_EQ(listOfGroupBlock(block), "4,9,10,11");

  // Only the first 16 numbers fit.
  const auto full = groupBlockOf(parseNumberList("0-20"));
  EXPECT_EQ(full[15], 15);
}

}  // namespace
}  // namespace pellowif::ic_cards
