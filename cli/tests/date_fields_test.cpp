// The date and time forms termctl accepts, and the ones it must refuse
// before a terminal sees them.
#include <gtest/gtest.h>

#include <array>

#include "cli/date_fields.h"

namespace termctl {
namespace {

// 2024-02-29 passes while 2023-02-29 and 2100-02-29 fail, so both the leap rule and the year range
// are checked. Single-digit fields pass, but a doubled space, a leading minus, trailing text or a
// missing seconds field do not.
TEST(DateFields, ClockTimeTakesOnlyWhatATerminalHolds) {
  struct Case { const char* text; bool ok; };
  const Case cases[] = {
      {"2026-12-13 10:11:12", true},
      {"2001-01-01 00:00:00", true},
      {"2099-12-31 23:59:59", true},
      {"2024-02-29 12:00:00", true},   // leap year
      {"2026-2-3 4:05:06", true},      // single digits
      {"2000-06-01 10:00:00", false},  // would reach the terminal as 2208
      {"2100-01-01 00:00:00", false},
      {"99999-1-1 00:00:00", false},
      {"2023-02-29 12:00:00", false},
      {"2100-02-29 12:00:00", false},
      {"2026-04-31 12:00:00", false},
      {"2026-13-01 12:00:00", false},
      {"2026-00-10 12:00:00", false},
      {"2026-01-00 12:00:00", false},
      {"2026-01-01 24:00:00", false},
      {"2026-01-01 23:60:00", false},
      {"2026-01-01 23:59:60", false},
      {"2026-01-01 23:59", false},
      {"2026-01-01 10:11:12x", false},
      {"2026-01-01  10:11:12", false},
      {"-2026-01-01 10:11:12", false},
      {"", false},
  };
  // The case text is streamed into any failure message, so a failure names the date that broke it.
  for (const auto& c : cases) EXPECT_EQ(parseClockTime(c.text).has_value(), c.ok) << c.text;
}

// The cases run across a week boundary: the Sunday 2026-12-13 is 7 and the following Monday is 1.
// The two end dates of the accepted year range are also included.
TEST(DateFields, WeekdayRunsMondayOneToSundaySeven) {
  struct Case { const char* text; int weekday; };
  const Case cases[] = {
      {"2026-12-13 00:00:00", 7},  // a Sunday
      {"2026-12-14 00:00:00", 1},
      {"2024-02-29 00:00:00", 4},
      {"2001-01-01 00:00:00", 1},
      {"2099-12-31 00:00:00", 4},
  };
  for (const auto& c : cases) {
    const auto t = parseClockTime(c.text);
    // ASSERT ends this test on an empty result, so the next line never dereferences an empty
    // optional.
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(t->weekday, c.weekday) << c.text;
  }
}

TEST(DateFields, MonthDayTimeAndHourMinute) {
  struct Case { const char* text; bool ok; };
  // Without a year, 02-29 is always allowed, but 02-30, 04-31, month 0, hour 24 and minute 60 are
  // refused, as is text after the minutes.
  const Case monthDay[] = {
      {"12-31 23:59", true}, {"02-29 08:00", true}, {"1-2 3:04", true},   {"99-99 99:99", false},
      {"02-30 08:00", false}, {"04-31 08:00", false}, {"00-10 08:00", false}, {"06-01 24:00", false},
      {"06-01 08:60", false}, {"06-01", false},       {"06-01 08:00 x", false},
  };
  for (const auto& c : monthDay) EXPECT_EQ(parseMonthDayTime(c.text).has_value(), c.ok) << c.text;
  // The colon is required: "730" is refused even though its digits could form a time.
  const Case hourMinute[] = {{"0:00", true}, {"23:59", true}, {"24:00", false}, {"7:60", false}, {"7:30x", false},
                             {"730", false}};
  for (const auto& c : hourMinute) EXPECT_EQ(parseHourMinute(c.text).has_value(), c.ok) << c.text;
  const auto t = parseMonthDayTime("03-04 05:06");
  ASSERT_TRUE(t);
  // Wrapping the four fields in arrays compares them in one expectation and prints all four on a
  // mismatch.
  EXPECT_EQ((std::array<int, 4> {t->month, t->day, t->hour, t->minute}), (std::array<int, 4> {3, 4, 5, 6}));
}

}  // namespace
}  // namespace termctl
