// The simulated clock's card lists: what the commands answer, how the lists
// lie in the clock's memories (read here byte by byte, as the host's
// memory reads would), and the broadcast that reaches every clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "clock_helpers.h"
#include "sim/clock/card_lists/stored_lists.h"
#include "sim/clock/clock_memory.h"

namespace velsim::clocks {
namespace {

using testing::reply;
using testing::TestLine;

constexpr unsigned kAllowedIndex = 1024;

std::string field_text_of(unsigned b2, unsigned b1, unsigned b0) {
  char text[17];
  std::snprintf(text, sizeof text, "0000000000%02X%02X%02X", b2, b1, b0);
  return text;
}

std::uint8_t flash(const ClockState& s, std::uint32_t address) {
  return memory::byte_at(s.memory, s.records, MemoryKind::Flash, address);
}
std::uint8_t eeprom(const ClockState& s, std::uint32_t address) {
  return memory::byte_at(s.memory, s.records, MemoryKind::Eeprom, address);
}
unsigned number_at(std::uint8_t low, std::uint8_t high) { return low | high << 8; }

// Order 3 clocks check their frames; the helper frames both ways alike.
struct Clock3 {
  TestLine line{{{547, 1}}};
  Clock3() { EXPECT_TRUE(line.call(1)); }
  Bytes send(const std::string& text) { return line.send(text); }
  Bytes ok() const { return reply("#OK", true); }
  ClockState state() { return line.clock().snapshot(); }
};

TEST(ClockCardLists, CardsOfOneBucketChainTheirPagesInMemory) {
  Clock3 clock;
  // 20 cards whose b2 + b1 + b0 is 7 (mod 256): one bucket, two pages.
  const auto card = [](unsigned i) { return field_text_of(i, (7 - i) & 0xFF, 0); };
  for (unsigned i = 0; i < 20; ++i) ASSERT_EQ(clock.send("CHA01," + card(i)), clock.ok()) << i;
  ASSERT_EQ(clock.send("CHA02," + card(3)), clock.ok());  // again: its list data rewritten
  auto s = clock.state();
  EXPECT_EQ(s.card_lists.allowed.entries.size(), 20u);
  const unsigned first = number_at(eeprom(s, kAllowedIndex + 14), eeprom(s, kAllowedIndex + 15));
  ASSERT_GE(first, 0x100u);
  ASSERT_LE(first, 0xFFEu);
  const unsigned second = number_at(flash(s, first * 256 + 254), flash(s, first * 256 + 255));
  ASSERT_NE(second, 0u);
  EXPECT_EQ(number_at(flash(s, second * 256 + 254), flash(s, second * 256 + 255)), 0u);
  // Entry 0 of the first page: the field b0..b7 and the list data "01".
  const CardField expected = *card_lists::field_of(card(0));
  for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(flash(s, first * 256 + i), expected[i]);
  EXPECT_EQ(flash(s, first * 256 + 8), 0x01);
  // Other buckets stay empty: their index words read as blank (FFFF).
  EXPECT_EQ(number_at(eeprom(s, kAllowedIndex), eeprom(s, kAllowedIndex + 1)), 0xFFFFu);

  // A delete frees the entry; the next add takes it again.
  ASSERT_EQ(clock.send("CHB" + card(0)), clock.ok());
  s = clock.state();
  EXPECT_EQ(flash(s, first * 256 + 7), 0xFF);
  EXPECT_EQ(s.card_lists.allowed.entries.size(), 19u);
  ASSERT_EQ(clock.send("CHA," + card(20)), clock.ok());
  EXPECT_EQ(flash(clock.state(), first * 256 + 2), 20);
  EXPECT_EQ(flash(clock.state(), first * 256 + 3 * 16 + 8), 0x02);

  // Delete-all: index blank, pages blank, count 0.
  ASSERT_EQ(clock.send("CHB"), clock.ok());
  s = clock.state();
  EXPECT_EQ(number_at(eeprom(s, kAllowedIndex + 14), eeprom(s, kAllowedIndex + 15)), 0xFFFFu);
  EXPECT_EQ(flash(s, first * 256 + 7), 0xFF);
  EXPECT_EQ(clock.send("CI03"), reply("0", true));
}

TEST(ClockCardLists, TenThousandCardsAreKeptOutsideTheRecordPagesAndClearedAtOnce) {
  ClockDevice clock(1, usual_model(547));
  clock.update([](ClockState& s) {
    for (unsigned n = 0; n < 10000; ++n) {
      const auto field = card_lists::field_of(field_text_of(n >> 16 & 0xFF, n >> 8 & 0xFF, n & 0xFF));
      ASSERT_TRUE(card_lists::add_card(s, CardList::Black, *field, {}));
    }
  });
  auto s = clock.snapshot();
  EXPECT_EQ(s.card_lists.black.entries.size(), 10000u);
  for (const auto& chain : s.card_lists.black.chains) {
    for (const auto page : chain) {
      EXPECT_TRUE(page >= 0x100 && page <= 0xFFE) << page;
    }
  }
  clock.update([](ClockState& st) { card_lists::clear_list(st, CardList::Black); });
  s = clock.snapshot();
  EXPECT_TRUE(s.card_lists.black.entries.empty());
  EXPECT_TRUE(s.memory.flash.empty());
}

TEST(ClockCardLists, QueriesAnswerFromTheLists) {
  Clock3 clock;
  const std::string door = field_text_of(0x12, 0x34, 0x56);
  ASSERT_EQ(clock.send("CQ08001730" + door), clock.ok());
  ASSERT_EQ(clock.send("CHC" + door), clock.ok());
  struct Case {
    std::string command;
    std::string answer;
  };
  const Case cases[] = {
      {"CRE" + door, "003017000800"},  // list data b12..b8, then b13
      {"CRC" + door, "#OK"},
      {"CRC" + field_text_of(0, 0, 1), "ERROR"},
      {"CRA" + door, "ERROR"},
      {"CI05", "1"},
      {"CI04", "1"},
      {"CI03", "0"},
      {"CY2E", "0"},
      {"CY2Ev7", "#OK"},
      {"CY2E", "v7"},
      {"CHH00000000010000000099", "#OK"},
      {"CHH", "00000000010000000099"},
      {"CHH123", "ERROR"},
      {"CNDAAx1x2,0000000000000001", "#OK"},
      {"CNDCA0000000000000001", "x1x2,0000000000000001"},
      {"CNDD", "1"},
      {"CNDBA", "#OK"},
      {"CNDD", "0"},
      {"ESP2", "ERROR"},  // no broadcast under way
  };
  for (const auto& c : cases) EXPECT_EQ(testing::text_of(clock.send(c.command)), testing::text_of(reply(c.answer, true))) << c.command;
  EXPECT_EQ(clock.state().card_lists.allowed_version, "v7");
}

TEST(ClockCardLists, OrderOneKeepsOneListAndKnowsNoOtherListCommand) {
  TestLine line({{384, 1}});
  ASSERT_TRUE(line.call(1));
  EXPECT_EQ(line.send("CQ12345", false), reply("#OK", false));
  EXPECT_EQ(line.send("CQ777", false), reply("#OK", false));
  EXPECT_EQ(line.send("CP777", false), reply("#OK", false));
  EXPECT_EQ(line.clock().snapshot().card_lists.order_one, (std::set<std::string>{"12345"}));
  EXPECT_EQ(line.send("CHC0000000000000001", false), reply("NSPT", false));
  EXPECT_EQ(line.send("CI03", false), reply("NSPT", false));
  EXPECT_EQ(line.send("CR", false), reply("#OK", false));
  EXPECT_TRUE(line.clock().snapshot().card_lists.order_one.empty());
  // Alone, "CQ" opens the door on every order.
  EXPECT_EQ(line.send("CQ", false), reply("#OK", false));
  EXPECT_EQ(line.clock().snapshot().door_openings, 1u);
}

TEST(ClockCardLists, ABroadcastReachesEveryClockOnTheLine) {
  TestLine line({{735, 1}, {735, 2}, {735, 3}});
  ASSERT_TRUE(line.call(1));
  const auto ok = reply("#OK", false);
  // A card loaded before the broadcast stays on clock 1 only, until the
  // broadcast clears the list everywhere.
  ASSERT_EQ(line.send("CHA,0000000000000099", false), ok);
  ASSERT_EQ(line.send("ESP4", false), ok);
  ASSERT_EQ(line.send("CHB", false), ok);
  ASSERT_EQ(line.send("CHAab,0000000000000001", false), ok);
  ASSERT_EQ(line.send("CHAcd,0000000000000102", false), ok);
  ASSERT_EQ(line.send("ESP2", false), ok);
  ASSERT_EQ(line.send("CHA,0000000000000203", false), ok);
  ASSERT_EQ(line.send("ESP2", false), ok);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto s = line.clock(i).snapshot();
    EXPECT_EQ(s.card_lists.allowed.entries.size(), 3u) << i;
    EXPECT_FALSE(s.card_lists.allowed.entries.contains("0000000000000099")) << i;
  }
}

TEST(ClockCardLists, MalformedListCommandsAreRefused) {
  Clock3 clock;
  for (const char* bad : {"CHC123", "CHCFF00000000000001", "CHAno-comma", "CHB00000000000000XY", "CNDAZx", "CNDX"}) {
    EXPECT_EQ(clock.send(bad), reply("ERROR", true)) << bad;
  }
  // "CQ" with anything but the door-pass form is no command of these clocks.
  EXPECT_EQ(clock.send("CQ0800" "0000000000000001"), reply("NSPT", true));
  // An order 2 clock keeps door-pass cards added with a code as well; the
  // registered lists are for order 3 only.
  TestLine two({{735, 1}});
  ASSERT_TRUE(two.call(1));
  EXPECT_EQ(two.send("CHE1234FF0000000000000001", false), reply("#OK", false));
  EXPECT_EQ(testing::text_of(two.send("CRE0000000000000001", false)),
            testing::text_of(reply("0000FF341200", false)));
  EXPECT_EQ(two.send("CNDD", false), reply("NSPT", false));
}

}  // namespace
}  // namespace velsim::clocks
