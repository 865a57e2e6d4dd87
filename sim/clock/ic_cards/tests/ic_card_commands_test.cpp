// The simulated card reader and consumption terminal as the host's frames
// reach them: blocks in both byte orders, the card taken off the reader,
// keys, sector parameters, group lists and the "CU" family.
#include <gtest/gtest.h>

#include "clock_helpers.h"
#include "sim/clock/clock_memory.h"

namespace velsim::clocks {
namespace {
using namespace velsim::clocks::testing;

// kDescending is kAscending with its 16 bytes in reverse order, which is what a last-byte-first
// read of the ascending block returns.
constexpr const char* kAscending = "000102030405060708090A0B0C0D0E0F";
constexpr const char* kDescending = "0F0E0D0C0B0A09080706050403020100";

struct Exchange {
  const char* frame;
  std::string reply;
};

// checked selects the reply framing with or without a check byte. The failing frame is printed
// with each mismatch.
void expect_replies(TestLine& line, std::initializer_list<Exchange> exchanges, bool checked) {
  for (const auto& e : exchanges) EXPECT_EQ(text_of(line.send(e.frame)), text_of(reply(e.reply, checked))) << e.frame;
}

// The same ascending block, written as block 5 to clocks 1 and 2, reads back unchanged from clock
// 1 and reversed from clock 2.
TEST(SimulatedCardReader, BlocksAreReadLastByteFirstFromOrderTwoOn) {
  TestLine line{{{384, 1}, {735, 2}}};
  for (unsigned id : {1u, 2u}) {
    ASSERT_TRUE(line.call(id));
    expect_replies(line, {{(std::string("CT") + kAscending + "05").c_str(), "#OK"}}, false);
  }
  ASSERT_TRUE(line.call(1));
  expect_replies(line, {{"CS05", kAscending}}, false);
  ASSERT_TRUE(line.call(2));
  // "CS80" is block 128, past the last block 127, and a one-digit block number is refused. A "CT"
  // without a number writes record block 1, so "CS" and "CS01" both read it. The serial is
  // IcCard's default.
  expect_replies(line,
                 {{"CS05", kDescending},
                  {"CS80", "ERROR"},                                   // block 128
                  {"CS5", "ERROR"},
                  {(std::string("CT") + kAscending).c_str(), "#OK"},   // the record block
                  {"CS", kDescending},
                  {"CS01", kDescending},
                  {(std::string("CTX") + kAscending + "00").c_str(), "ERROR"},
                  {"CSS", "5A17C308"}},
                 false);
}

// After take_card every card command answers "ERROR". put_card with no argument restores a blank
// card, whose sector 0 key block reads back reversed.
TEST(SimulatedCardReader, WithoutACardTheCardCommandsFail) {
  TestLine line{{{735, 1}}};
  ASSERT_TRUE(line.call(1));
  line.clock().update([](ClockState& s) { take_card(s.ic_cards); });
  expect_replies(line, {{"CS01", "ERROR"}, {"CSS", "ERROR"}, {(std::string("CT") + kAscending).c_str(), "ERROR"}},
                 false);
  line.clock().update([](ClockState& s) { put_card(s.ic_cards); });
  expect_replies(line, {{"CS03", "FFFFFFFFFFFF698007FFFFFFFFFFFFFF"}}, false);
}

// "CNCJ" takes a sector, its current key, then the new key. Once sector 3 changes, its old key is
// refused; sector 12 still holds its own default; sector 32 is past the last one. "CNCK4", never
// written, answers "000200". A 'G' among the hex digits is refused.
TEST(SimulatedCardReader, AccessKeysAndSectorParameters) {
  TestLine line{{{735, 1}}};
  ASSERT_TRUE(line.call(1));
  expect_replies(line,
                 {{"CNCJ3FFFFFFFFFFFFA0A1A2A3A4A5", "#OK"},
                  {"CNCJ3FFFFFFFFFFFF000000000000", "ERROR"},  // the old key changed
                  {"CNCJ12A0A1A2A3A4A5000000000000", "ERROR"},  // another sector keeps its own
                  {"CNCJ32FFFFFFFFFFFF000000000000", "ERROR"},
                  {"CNCK3803E03", "#OK"},
                  {"CNCK3", "803E03"},
                  {"CNCK4", "000200"},
                  {"CNCK8001AB", "#OK"},                       // the reader configuration
                  {"CNCK", "8001AB"},
                  {"CNCK3803G03", "ERROR"}},
                 false);
  EXPECT_EQ(line.clock().snapshot().ic_cards.access_keys[3], "A0A1A2A3A4A5");
}

// Clock 7 is expected to answer with check bytes (checked is true). Its money sum starts at 900 so
// the money addition below can be checked.
TEST(SimulatedConsumptionTerminal, PricesValuesAndTheMoneySum) {
  TestLine line{{{547, 7}}};
  ASSERT_TRUE(line.call(7));
  line.clock().update([](ClockState& s) { s.money_sum = 900; });
  expect_replies(line,
                 {{"CUF65535", "#OK"},
                  {"CUF", "65535"},
                  {"CU0", "0"},
                  {"CU170000", "ERROR"},
                  {"CU11234", "ERROR"},
                  {"CUJ007", "#OK"},
                  {"CUJ", "7"},
                  {"CUS", "0"},
                  {"CUa", "ERROR"},
                  {"CIU12,30", "#OK"},
                  {"CIU", "12,30"},
                  {"CIA10", "#OK"},
                  {"CIA", "10"},
                  {"CIA11", "ERROR"}},
                 true);
  // Money added by ID goes to the sum; the bare "CU" clears it.
  expect_replies(line, {{"ET0707000064CARD0001" "0001", "#OK"}, {"ES0707", "010001CARD003E8"}}, true);
  // The addition of 100 by ID raises the 900 set earlier to 1000.
  EXPECT_EQ(line.clock().snapshot().money_sum, 1000u);
  // The bare "CU" clears the sum, whatever the failed addition before it did.
  expect_replies(line, {{"ET070700006412345678" "0205", "ERROR"}, {"CU", "#OK"}}, true);
  EXPECT_EQ(line.clock().snapshot().money_sum, 0u);
}

// 0x3A sets bits 1, 3, 4 and 5 of byte 0, and 0x80 in byte 31 is bit 255; a half digit of '2' is
// refused.
TEST(SimulatedConsumptionTerminal, GroupChecksLandInEeprom) {
  TestLine line{{{735, 1}}};
  ASSERT_TRUE(line.call(1));
  // Mask bytes 15..0, then 31..16: bits 1, 3, 4, 5 and 255.
  const std::string zeros(30, '0');
  expect_replies(line,
                 {{("CIB0" + zeros + "3A").c_str(), "#OK"},
                  {("CIB180" + zeros).c_str(), "#OK"},
                  {("CIB2" + zeros + "3A").c_str(), "ERROR"}},
                 false);
  const auto state = line.clock().snapshot();
  // Mask byte i sits at 0x0140 + i, so byte 31 is at 0x015F.
  EXPECT_EQ(memory::byte_at(state.memory, state.records, MemoryKind::Eeprom, 0x0140), 0x3A);
  EXPECT_EQ(memory::byte_at(state.memory, state.records, MemoryKind::Eeprom, 0x015F), 0x80);
}

// On this clock a bare "ES" reads the key block of record block 1's sector, block 3, in stored
// order. "ET" overwrites that block, which "CS03" then shows.
TEST(SimulatedCardReader, OrderOneKeysTravelAsEsAndEt) {
  TestLine line{{{384, 1}}};
  ASSERT_TRUE(line.call(1));
  expect_replies(line,
                 {{"ES", "FFFFFFFFFFFFFF078069FFFFFFFFFFFF"},
                  {(std::string("ET") + kAscending).c_str(), "#OK"},
                  {"CS03", kAscending}},
                 false);
}

}  // namespace
}  // namespace velsim::clocks
