// The pieces of the card-list calls that need no line: the stored list
// layout, the broadcast's buckets and time masks, day masks and the
// reversed answer of a card check.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "pellowif/card_lists/broadcast.h"
#include "pellowif/card_lists/card_queries.h"
#include "pellowif/card_lists/list_pages.h"
#include "pellowif/card_lists/registered_lists.h"

namespace pellowif::card_lists {
namespace {

using Page = std::array<std::uint8_t, kPageBytes>;

// A page of free entries whose chain ends.
Page blankPage() {
  Page page;
  page.fill(0xFF);
  page[254] = 0;
  page[255] = 0;
  return page;
}

void putEntry(Page& page, std::size_t e, std::array<std::uint8_t, 8> field, std::uint8_t dataFirst) {
  for (std::size_t i = 0; i < 8; ++i) page[e * 16 + i] = field[i];
  for (std::size_t i = 0; i < 6; ++i) page[e * 16 + 8 + i] = static_cast<std::uint8_t>(dataFirst + i);
}

TEST(CardListLayout, PageNumbersAbove4095AreNoPage) {
  std::array<std::uint8_t, kIndexBytes> index;
  index.fill(0xFF);                 // blank: FFFF
  index[0] = 0x00, index[1] = 0x01;  // bucket 0: page 0x100
  index[2] = 0xFF, index[3] = 0x0F;  // bucket 1: 4095, the last page
  index[4] = 0x00, index[5] = 0x10;  // bucket 2: 4096
  const auto pages = firstPages(index);
  EXPECT_EQ(pages[0], 0x100);
  EXPECT_EQ(pages[1], 4095);
  EXPECT_EQ(pages[2], 0);
  EXPECT_EQ(pages[255], 0);

  Page page = blankPage();
  EXPECT_EQ(nextPage(page), 0);
  page[254] = 0x34, page[255] = 0x02;
  EXPECT_EQ(nextPage(page), 0x234);
  page[255] = 0x12;
  EXPECT_EQ(nextPage(page), 0);
}

TEST(CardListLayout, FreeEntriesAreSkippedAndTheCapacityHolds) {
  Page page = blankPage();
  putEntry(page, 0, {0x01, 0, 0, 0, 0, 0, 0, 0x00}, 0x10);
  putEntry(page, 1, {0x02, 0, 0, 0, 0, 0, 0, 0xFF}, 0x20);  // free
  putEntry(page, 5, {0x03, 0, 0, 0, 0, 0, 0, 0x00}, 0x30);
  const card_field::Clock clock{1, 547, 2.1};

  std::vector<CardListEntry> out;
  takeEntries(page, clock, true, 10, out);
  ASSERT_EQ(out.size(), 2u);
  const auto text = [&](std::uint8_t b0) { return card_field::decode({b0, 0, 0, 0, 0, 0, 0, 0}, clock).text; };
  EXPECT_EQ(std::string(out[0].card), text(0x01));
  EXPECT_EQ(out[0].data[0], 0x10);
  EXPECT_EQ(out[0].data[5], 0x15);
  EXPECT_EQ(std::string(out[1].card), text(0x03));

  std::vector<CardListEntry> black;
  takeEntries(page, clock, false, 1, black);
  ASSERT_EQ(black.size(), 1u);
  EXPECT_EQ(black[0].data[0], 0);  // black lists report no list data
}

TEST(CardListBroadcast, BucketsAndTimeMasks) {
  EXPECT_EQ(bucketOf("0000000000010203"), 6);
  EXPECT_EQ(bucketOf("FFFFFF"), (0xFF * 3) & 0xFF);
  EXPECT_EQ(bucketOf("12345"), std::nullopt);
  EXPECT_EQ(bucketOf("0000000000XY0000"), std::nullopt);

  struct Case {
    const char* times;
    const char* mask;
  };
  const Case cases[] = {
      {"", "000000000000"},
      // 08:00-10:45: hour 8 first half (1), 9 whole (3), 10 second half (2).
      {"08001045", "000078000000"},
      {"00002400", "7FFFFFFFFFFE"},  // 24xx counts as 23:59: last hour's second half
      {"0000240008001045", "7FFFFFFFFFFE"},
      {"23312359", "000000000002"},
  };
  for (const auto& c : cases) EXPECT_EQ(timeMask(c.times), c.mask) << c.times;
  for (const char* bad : {"0800", "08601000", "0800x000", "25001000"}) EXPECT_EQ(timeMask(bad), std::nullopt) << bad;
}

TEST(CardListTexts, DayMasksAndReversedAnswers) {
  EXPECT_EQ(dayMask("0103"), "0005");
  EXPECT_EQ(dayMask(""), "0000");
  EXPECT_EQ(dayMask("16"), "8000");
  for (const char* bad : {"1", "00", "17", "0a"}) EXPECT_EQ(dayMask(bad), std::nullopt) << bad;

  EXPECT_EQ(reversedPairs("0123456789AB"), "8967452301");
  EXPECT_EQ(reversedPairs("012345678"), std::nullopt);
}

}  // namespace
}  // namespace pellowif::card_lists
