// The clock's settings commands as a host meets them: what is set is
// answered back, malformed arguments are answered "ERROR", the generations
// differ where the protocol says, and bells and timed periods land in the
// memories where the host reads them.
#include <gtest/gtest.h>

#include "clock_helpers.h"
#include "sim/clock/state_json.h"

namespace velsim::clocks {
namespace {
using namespace velsim::clocks::testing;

// Pairs one command frame with the reply text the clock should give. expect_replies sends them in
// the listed order, so a later read sees what an earlier set stored.
struct Exchange {
  const char* frame;
  const char* reply;
};

// Model 735 is of order 2 and sends its replies without a check byte.
void expect_replies(TestLine& line, std::initializer_list<Exchange> exchanges) {
  // Compares the actual reply with one built without a check byte, and tags each failure with its
  // frame. EXPECT keeps checking after a mismatch.
  for (const auto& e : exchanges) EXPECT_EQ(text_of(line.send(e.frame)), text_of(reply(e.reply, false))) << e.frame;
}

TEST(ClockSettingsCommands, ValuesSetAreAnsweredBackAndMalformedOnesRefused) {
  // One clock, model 735 at ID 1.
  TestLine line{{{735, 1}}};
  // ASSERT stops here if the call fails, since every later exchange would fail with it.
  ASSERT_TRUE(line.call(1));
  // CL0816 has a = 8 and b = 16, so the read answers b - 1 = 15 as F and a - 1 = 7, giving F7.
  // CL0017 fails because a is 0. CI523 stores 23, which order 2 answers as hex 17. CI5123 has
  // three digits, CHG3 has one of its two, CNCC4 has an odd count of hex digits, and CIS needs
  // order 3.
  expect_replies(line, {
                           {"CH2SN-0042", "#OK"},     {"CH1", "SN-0042"},
                           {"CHG3C", "#OK"},          {"CHG", "3C"},
                           {"CHG3", "ERROR"},         {"CHGZZ", "ERROR"},
                           {"CI523", "#OK"},          {"CI5", "17"},  // order 2 answers in hex
                           {"CI55", "#OK"},           {"CI5", "05"},  // as few digits as the value needs
                           {"CI5123", "ERROR"},
                           {"CL0816", "#OK"},         {"CL", "F7"},   // b - 1, a - 1
                           {"CL0017", "ERROR"},       {"CWE07", "#OK"},
                           {"CWE", "07"},             {"CM0102", "#OK"},
                           {"CM", "01020000"},        {"CM01020304", "#OK"},
                           {"CM", "01020304"},        {"CM010", "ERROR"},
                           {"CNCC414243", "#OK"},     {"CNCC", "414243"},
                           {"CNCC4", "ERROR"},        {"CIS123456789", "NSPT"},  // order 3 only
                           {"CH3" "20202020202048656C6C6F2020202020", "#OK"},
                           {"CH3" "2020", "ERROR"},
                       });
  // The dump is expected to show the serial set by CH2 and the CH3 text under "normal".
  const auto json = clock_state_json(line.clock(), "test");
  EXPECT_NE(json.find("\"serial_number\": \"SN-0042\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"normal\": \"20202020202048656C6C6F2020202020\""), std::string::npos) << json;
}

TEST(ClockSettingsCommands, TheClockKeepsTheTimeInTheFormOfItsGeneration) {
  TestLine line{{{735, 1}, {384, 2}}};
  ASSERT_TRUE(line.call(1));
  // Order 2 takes 15 digits ending with the weekday and refuses the 14-digit form. An impossible
  // date is refused too.
  expect_replies(line, {
                           {"CD202403101234560", "#OK"},  // a Sunday, weekday 0
                           {"CD20240310123456", "ERROR"},   // order 2 needs the weekday
                           {"CD202402301234560", "ERROR"},  // 30 February
                       });
  EXPECT_EQ(line.clock().snapshot().clock.last_set(), (DateTime{2024, 3, 10, 12, 34, 56, 0}));
  // Only year through minute are compared, because the clock keeps running after the set and the
  // seconds read back may have moved on.
  EXPECT_EQ(text_of(line.send("CD")).substr(0, 12), "202403101234");

  // Calls the second clock, model 384 at ID 2, which takes 14 digits and no weekday.
  ASSERT_TRUE(line.call(2));
  EXPECT_EQ(text_of(line.send("CD20240311080000")), text_of(reply("#OK", false)));
  // clock(1) is the second clock by index. Its weekday is expected as 1 even though none was sent.
  EXPECT_EQ(line.clock(1).snapshot().clock.last_set(), (DateTime{2024, 3, 11, 8, 0, 0, 1}));
  EXPECT_EQ(text_of(line.send("CD")).substr(0, 10), "2403110800") << "two-digit years";

  // "CE" reaches every clock and none answers.
  EXPECT_TRUE(line.send("CE202501010000003").empty());
  // clock(0) is the first clock, not the called one, yet the broadcast set its year too.
  EXPECT_EQ(line.clock(0).snapshot().clock.last_set().year, 2025);
}

TEST(ClockSettingsCommands, AConsumptionTerminalAnswersItsMoneySum) {
  TestLine line{{{735, 1}}};
  // State is changed directly before the call, so CM answers the money sum instead of a stored CM
  // value.
  line.clock().update([](ClockState& s) {
    s.consumption_terminal = true;
    s.money_sum = 12345;
  });
  ASSERT_TRUE(line.call(1));
  expect_replies(line, {{"CM", "12345"}});
}

TEST(ClockSettingsCommands, BellsAndTimedPeriodsLandInTheMemories) {
  TestLine line{{{735, 1}}};
  ASSERT_TRUE(line.call(1));
  // CI2 with hour 25 and CI4 with minute 60 are refused, so the memory reads show only the
  // accepted entries, padded with FF.
  expect_replies(line, {
                           {"CI1", "#OK"},
                           {"CI208300105", "#OK"},
                           {"CI225000105", "ERROR"},  // hour 25
                           {"CI3", "#OK"},
                           {"CI408001730", "#OK"},
                           {"CI408601730", "ERROR"},
                           {"C020180", "01 30 08 05 FF FF FF FF FF FF FF FF FF FF FF FF"},
                           {"C03001300", "08 00 17 30 FF FF FF FF FF FF FF FF FF FF FF FF"},
                       });
}

TEST(ClockSettingsCommands, PeriodTablesAndHolidaysAreCheckedAndKept) {
  TestLine line{{{735, 1}}};
  ASSERT_TRUE(line.call(1));
  // Ending in 10 (16) is refused under CIK, while CIJ ending in 0F and CIQ with the same text are
  // kept. CID is refused for hour 25 and for a short text, so no D table is kept.
  expect_replies(line, {
                           {"CIJ080012000F", "#OK"},
                           {"CIK0800120010", "ERROR"},  // 16 where 15 is the limit
                           {"CIQ0800120010", "#OK"},
                           {"CIK" "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "#OK"},
                           {"CID2500120001", "ERROR"},
                           {"CID08001200", "ERROR"},
                           {"CIP0" "0101FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "#OK"},
                           {"CIP2" "0101FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "ERROR"},
                       });
  const auto s = line.clock().snapshot().settings;
  EXPECT_EQ(s.period_tables.at('J'), "080012000F");
  EXPECT_EQ(s.holidays.substr(0, 4), "0101");
  EXPECT_FALSE(s.period_tables.contains('D'));
}

TEST(ClockSettingsCommands, DirectlyAddressedDoorsAndStateBits) {
  TestLine line{{{735, 1}, {735, 2}}};
  // Only the clock at ID 2 is locked. No call is made first; these commands are expected to be
  // answered without one.
  line.clock(1).update([](ClockState& s) { s.settings.locked = true; });
  // The locked clock at 0202 answers E0 and the unlocked one at 0101 answers 00. EQ5 stores door
  // flags 5, which EP reads back.
  expect_replies(line, {
                           {"EQ50202", "#OK"},
                           {"EP0202", "5"},
                           {"ER0202", "E0"},
                           {"ER0101", "00"},
                           {"CNGC1" "00ff02fd" "80000001", "#OK"},
                           {"CNGB" "00ff02fd", "0,80000001,0,5,5000"},
                       });
  // Only the addressed clock got the door flags.
  EXPECT_EQ(line.clock(1).snapshot().settings.door_flags, 5u);
  EXPECT_EQ(line.clock(0).snapshot().settings.door_flags, 0u);
  EXPECT_TRUE(line.send("CNGC3" "00ff02fd" "1").empty()) << "kind 3 reaches no clock";
}

TEST(ClockSettingsCommands, RightTablesAndNoticesAreKeptUntilReplaced) {
  TestLine line{{{735, 1}}};
  ASSERT_TRUE(line.call(1));
  const std::string blank(32, '0');
  // CNEC removes what CNEA stored, so the next CNEB read is refused.
  expect_replies(line, {
                           {"CNEAB0001200108001200FFFF", "#OK"},
                           {"CNEBB", "0001200108001200FFFF"},
                           {"CNECB", "#OK"},
                           {"CNEBB", "ERROR"},
                           {"CNEAZ1", "ERROR"},
                       });
  // Notice lines are 32 characters. 0005 is accepted while 0105 on the third line is refused,
  // leaving two lines and the value 5.
  ASSERT_EQ(text_of(line.send("CHF01" + blank)), text_of(reply("#OK", false)));
  ASSERT_EQ(text_of(line.send("CHF02" + blank + "0005")), text_of(reply("#OK", false)));
  EXPECT_EQ(text_of(line.send("CHF03" + blank + "0105")), text_of(reply("ERROR", false)));
  const auto s = line.clock().snapshot().settings;
  EXPECT_EQ(s.notice_lines.size(), 2u);
  EXPECT_EQ(s.notice_value, 5);
}

TEST(ClockSettingsCommands, GenerationsGateTheirCommands) {
  // ID 1 is model 384, order 1. ID 2 is model 547, order 3, whose replies carry a check byte.
  TestLine line{{{384, 1}, {547, 2}}};
  ASSERT_TRUE(line.call(1));
  // Order 1: the old lock command and the manager card without a word.
  EXPECT_EQ(text_of(line.send("CW005")), text_of(reply("#OK", false)));
  EXPECT_EQ(text_of(line.send("CI8")), text_of(reply("NSPT", false)));
  // Order 1 takes CO with no reply bytes at all, yet CV reads the value back.
  EXPECT_TRUE(line.send("CO12345678").empty());
  EXPECT_EQ(text_of(line.send("CV")), text_of(reply("12345678", false)));
  EXPECT_EQ(text_of(line.send("CKV2")), text_of(reply("NSPT", false)));
  ASSERT_TRUE(line.call(2));
  EXPECT_EQ(text_of(line.send("CKV2.0")), text_of(reply("#OK", true)));
  EXPECT_EQ(text_of(line.send("CI815")), text_of(reply("#OK", true)));
  // The value stays 15 here, where order 2 would answer 0F.
  EXPECT_EQ(text_of(line.send("CI8")), text_of(reply("15", true))) << "order 3 answers in decimal";
  EXPECT_EQ(text_of(line.send("CI07")), text_of(reply("NSPT", true)));
  // The stored version text keeps the V that follows CK in the command.
  EXPECT_EQ(line.clock(1).snapshot().settings.values.at("version_text"), "V2.0");
}

}  // namespace
}  // namespace velsim::clocks
