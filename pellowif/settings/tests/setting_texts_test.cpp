// The command texts of the settings: display texts and notices, period
// tables and holidays, right tables and state masks, parameters and
// configuration values, and the clock's date-time.
#include <gtest/gtest.h>

#include "pellowif/hex.h"
#include "pellowif/settings/clock_time.h"
#include "pellowif/settings/display_text.h"
#include "pellowif/settings/parameters.h"
#include "pellowif/settings/period_tables.h"
#include "pellowif/settings/right_tables.h"

namespace pellowif::settings {
namespace {

// Two bytes forming one double-byte character, used to check that centring and wrapping keep it
// whole.
const std::string kLead = "\xB0\xA1";  // one double-byte character

// Texts are padded to 16 bytes. An odd-length text gets one trailing space before equal padding on
// both sides, and anything over 16 is cut.
TEST(DisplayText, TextsAreCentredInSixteenBytes) {
  struct Case {
    std::string text, centred;
  };
  const Case cases[] = {
      {"Hello", "     Hello      "},                             // odd: one space appended first
      {"", std::string(16, ' ')},
      {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOP"},                 // cut to 16
      {kLead + std::string(12, 'x'), "  " + kLead + std::string(12, 'x')},  // two spaces a side, then cut
      {std::string(14, 'y'), " " + std::string(14, 'y') + " "},
  };
  // Fourteen plain bytes get one space a side. Fourteen bytes holding a double-byte character get
  // two a side, making 18, and are then cut to 16.
  for (const auto& c : cases) EXPECT_EQ(display_text::centred(c.text), c.centred) << c.text;
  // field hex-encodes the centred text: five spaces, then Hello with its appended space, then five
  // more spaces, where 20 is the space.
  EXPECT_EQ(display_text::field("Hello"), "2020202020" "48656C6C6F20" "2020202020");
}

TEST(DisplayText, NoticesAreCutIntoNumberedLinesWithTheValueOnTheLast) {
  // Fourteen spaces in hex pad each two-character line to 16.
  const std::string spaces14 = "2020202020202020202020202020";
  // Each line becomes CHF, a two-digit line number and the hex text. Only the last line carries
  // the value, as four digits: 5 becomes 0005.
  auto commands = display_text::noticeCommands("AB\r\nCD", 5, false);
  ASSERT_TRUE(commands);
  EXPECT_EQ(*commands, (std::vector<std::string>{"CHF01" "4142" + spaces14, "CHF02" "4344" + spaces14 + "0005"}));

  // Clearing sends the blank first line twice; it carries no value, so any value will do.
  for (const int value : {7, 100, -1}) {
    // When clearing, the value is not range-checked, unlike the calls without clearing below.
    commands = display_text::noticeCommands(" \r\n ", value, true);
    ASSERT_TRUE(commands) << value;
    EXPECT_EQ(*commands, (std::vector<std::string>(2, "CHF01" + hex::ofText(std::string(16, ' ')))));
  }

  // Without clearing, values 100 and -1 are refused.
  EXPECT_FALSE(display_text::noticeCommands("x", 100, false));
  EXPECT_FALSE(display_text::noticeCommands("x", -1, false));
}

TEST(DisplayText, WrappedNoticesBreakAtBlanksAndKeepDoubleByteCharactersWhole) {
  // Wrapping breaks at the last blank that fits in 16 characters and pads each line.
  EXPECT_EQ(display_text::noticeLines("Hello wonderful world", true),
            (std::vector<std::string>{"Hello wonderful ", "world           "}));
  // 15 x's plus the two-byte character would make 17, so the character moves whole to the next
  // line and the first line is padded with one space.
  EXPECT_EQ(display_text::noticeLines(std::string(15, 'x') + kLead + "y", true),
            (std::vector<std::string>{std::string(15, 'x') + " ", kLead + "y" + std::string(13, ' ')}));
  // Without wrapping a long line keeps its first 16 characters.
  EXPECT_EQ(display_text::noticeLines(std::string(20, 'z') + "\nok", false),
            (std::vector<std::string>{std::string(16, 'z'), "ok" + std::string(14, ' ')}));
  // Only "a" remains once the two empty lines are dropped.
  EXPECT_EQ(display_text::noticeLines("\r\n\r\na", false).size(), 1u) << "empty lines are skipped";
}

TEST(PeriodTables, LettersPeriodsAndEmptyTables) {
  const DoorPeriod periods[] = {{8, 0, 12, 0, 0x1FF}, {13, 30, 24, 60, 3}};
  // Type 0 with weekday 1 uses letter J. Each period is written as hhmmhhmm followed by its value
  // in two hex digits, so 0x1FF appears as FF.
  EXPECT_EQ(period_tables::command(0, 1, periods, 1, 2), "CIJ08001200FF" "1330246003");
  // Weekdays 2 and 7 use letters D and I.
  EXPECT_EQ(period_tables::command(0, 2, periods, 1, 1), "CID08001200FF");
  EXPECT_EQ(period_tables::command(0, 7, periods, 1, 1), "CII08001200FF");
  EXPECT_EQ(period_tables::command(6, 0, periods, 1, 1), "CIQ08001200FF") << "no value limit on holidays";
  // An empty table with count 0 becomes CIK followed by 40 F's.
  EXPECT_EQ(period_tables::command(1, 0, nullptr, -1, 0), "CIK" + std::string(40, 'F'));
  EXPECT_FALSE(period_tables::command(1, 0, periods, 1, 1)) << "K: value 255 above 15";
  EXPECT_FALSE(period_tables::command(0, 1, periods, 0, 2)) << "count above high + 1";
}

TEST(PeriodTables, HolidaysFillEightyCharactersOverF) {
  // Separators are dropped and the digits fill two 40-character halves. Here 8 + 100 digits leave
  // the last 28 nines cut. An empty text gives all F's.
  const auto [first, second] = period_tables::holidayCommands("0101,0501;|" + std::string(100, '9'));
  EXPECT_EQ(first, "CIP0" "01010501" + std::string(32, '9'));
  EXPECT_EQ(second, "CIP1" + std::string(40, '9'));
  EXPECT_EQ(period_tables::holidayCommands("").second, "CIP1" + std::string(40, 'F'));
}

// Each field after the first keeps a fixed prefix and turns its trailing numbers into a mask. In
// type 0, "0116" sets bits 0 and 15, giving 8001, and "02" gives 0002. A field with no numbers
// gives 0000.
TEST(RightTables, LaterFieldsCarryTheirNumbersAsMasks) {
  const std::string twelve = "080012000102";
  struct Case {
    int type;
    std::string text;
    std::optional<std::string> command;
  };
  // In type 2, the first field loses its leading character and the second keeps 8 digits before
  // its numbers, so "01" gives mask 0001.
  const Case cases[] = {
      {0, "0001," + twelve + "0116," + twelve + "02", "CNEAA0001" + twelve + "8001" + twelve + "0002"},
      {1, "01," + twelve, "CNEAB01" + twelve + "0000"},
      {2, "3AB,0800120001", "CNEAFAB080012000001"},
      {3, "7," + twelve + "30501", "CNEAK7" + twelve + "290001"},  // (3 - 2) + 8 x 5 = 41
      {4, "1,2,3", "CNEAL123"},
      {0, "0001," + twelve + "01", std::nullopt},  // shorter than 25
      {1, "01," + twelve + "17", std::nullopt},    // right 17
      {1, "01," + twelve + "1", std::nullopt},     // half a number
      {2, "8AB", std::nullopt},
      {3, "7," + twelve + "13201", std::nullopt},  // digit 1 below 2
      {5, "1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(right_tables::setCommand(c.type, c.text), c.command) << c.text;

  // Reading type 2 drops the text's first character as the set does. Delete types 8 and 11 use the
  // letters of set types 0 and 4.
  EXPECT_EQ(right_tables::readCommand(2, "3X"), "CNEBFX");
  EXPECT_EQ(right_tables::deleteCommand(8, ""), "CNECA");
  EXPECT_EQ(right_tables::deleteCommand(11, "01"), "CNECL01");
}

TEST(RightTables, StateMasks) {
  // Numbers 01 and 32 set bits 0 and 31, giving 80000001. Each ID byte is followed by its
  // complement, so ID 1 gives 00ff01fe.
  EXPECT_EQ(right_tables::stateCommand(1, 0, "0132"), "CNGC0" "00ff01fe" "80000001");
  // 05 sets bit 4, written in hex without leading zeros as 10.
  EXPECT_EQ(right_tables::stateCommand(0x1234, 2, "05"), "CNGC2" "12ed34cb" "10");
  // 33 is above the 32 numbers the mask can hold.
  EXPECT_FALSE(right_tables::stateCommand(1, 0, "0133"));
  EXPECT_FALSE(right_tables::stateCommand(1, 0, ""));
  EXPECT_FALSE(right_tables::stateCommand(1, 3, "01"));
  EXPECT_FALSE(right_tables::stateCommand(65536, 0, "01"));
}

// Each type has its own letter code and upper limit. For example, type 1 accepts 268435454 but not
// one more.
TEST(Parameters, TheTableOfLimitsAndForms) {
  struct Case {
    int type;
    long long value;
    std::optional<std::string> command;
  };
  const Case cases[] = {
      {1, 268435454, "CUI268435454"}, {1, 268435455, std::nullopt}, {4, 255, "CUN255"},
      {5, 4, "CUW4"},                 {5, 5, std::nullopt},         {7, 16, std::nullopt},
      {8, 99, "CI599"},               {9, 10, std::nullopt},        {11, 0x01020304, "CY2A01020304"},
      {11, 0x01020364, std::nullopt}, {12, 123456789, "CUS123456789"}, {12, -1, std::nullopt},
      {0, 1, std::nullopt},
  };
  // Type 11 writes four decimal pairs, so 0x01020364 is refused because its last byte, 0x64 = 100,
  // needs three digits.
  for (const auto& c : cases) EXPECT_EQ(parameters::parameterCommand(c.type, c.value), c.command) << c.type;
  // parameterValue reverses this: "01020304", read as four decimal bytes, gives 0x01020304.
  EXPECT_EQ(parameters::parameterValue(11, "01020304"), 0x01020304);
  EXPECT_EQ(parameters::parameterValue(4, "200"), 200);
}

TEST(Parameters, ConfigurationValues) {
  // 1 * 32768 + 300 = 33068 = 0x812C, followed by AB unchanged.
  EXPECT_EQ(parameters::configCommand(11, "1,300,AB"), "CNCK812CAB");
  EXPECT_EQ(parameters::configCommand(2, "AZ"), "CNCB415A");
  EXPECT_EQ(parameters::configCommand(13, "xyz"), "CNCMxyz");
  // 2 * 32768 = 65536 needs five hex digits, so it is refused.
  EXPECT_FALSE(parameters::configCommand(11, "2,0,AB"));
  EXPECT_FALSE(parameters::configCommand(11, "1,300,A"));
  EXPECT_FALSE(parameters::configCommand(8, "1"));
  // configValue undoes it: 0x812C splits into 1 and 300, and AB is appended.
  EXPECT_EQ(parameters::configValue(11, "812CAB"), "1,300,AB");
  EXPECT_EQ(parameters::configValue(11, "812C"), "1,300");
  EXPECT_EQ(parameters::configValue(4, "415A"), "AZ");
}

TEST(ClockTime, TheWeekdayFollowsFromOrderTwo) {
  // The whole part counts days and the fraction is the time of day in seconds over 86400.
  const double sunday = 45361 + (12 * 3600 + 34 * 60 + 56) / 86400.0;  // 2024-03-10 12:34:56
  // Order 2 appends the weekday digit, 0 for this day. Six days later, order 3 appends 6. Order 1
  // appends none.
  EXPECT_EQ(clock_time::text(sunday, 2), "202403101234560");
  EXPECT_EQ(clock_time::text(sunday + 6, 3), "202403161234566");
  EXPECT_EQ(clock_time::text(sunday, 1), "20240310123456");
  EXPECT_FALSE(clock_time::text(3e6, 2));
  // parse accepts the 12-digit short-year form and the 15-digit form ending in a weekday.
  EXPECT_NEAR(*clock_time::parse("240310123456"), sunday, 1e-6);
  EXPECT_NEAR(*clock_time::parse("202403101234560"), sunday, 1e-6);
  // Ten digits is too short, and the second rejects February 30.
  EXPECT_FALSE(clock_time::parse("2024031012"));
  EXPECT_FALSE(clock_time::parse("20240230123456"));
}

}  // namespace
}  // namespace pellowif::settings
