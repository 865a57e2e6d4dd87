/*
 * Checks DateTime arithmetic and validation. The fields are year, month, day, hour, minute, second
 * and weekday 0 to 6. advanced() carries seconds through every field both ways, and is_valid()
 * checks ranges and the calendar.
 */
#include "sim/core/date_time.h"

#include <gtest/gtest.h>

namespace velsim {
namespace {

TEST(DateTime, AdvancingRollsOverEveryFieldAndTheWeekday) {
  struct Case {
    DateTime start;
    long long seconds;
    DateTime expected;
  };
  // The weekday is only carried along: 2024-01-01 gets 0 in one case and 1 in another, and each
  // one moves by whole days counted mod 7. Seven days and 90 s from weekday 1 lands on weekday 1
  // again.
  const Case cases[] = {
      {{2024, 2, 28, 23, 59, 59, 3}, 1, {2024, 2, 29, 0, 0, 0, 4}},
      {{2023, 2, 28, 23, 59, 59, 2}, 1, {2023, 3, 1, 0, 0, 0, 3}},
      {{2023, 12, 31, 23, 59, 59, 6}, 1, {2024, 1, 1, 0, 0, 0, 0}},
      {{2024, 3, 1, 0, 0, 0, 5}, -1, {2024, 2, 29, 23, 59, 59, 4}},
      {{2024, 1, 1, 0, 0, 0, 1}, 0, {2024, 1, 1, 0, 0, 0, 1}},
      {{2024, 1, 1, 12, 30, 0, 1}, 7 * 86400 + 90, {2024, 1, 8, 12, 31, 30, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(advanced(c.start, std::chrono::seconds{c.seconds}), c.expected)
        << to_string(c.start) << " + " << c.seconds << "s";
  }
}

TEST(DateTime, ValidityCoversCalendarTimeOfDayAndWeekday) {
  // Weekday 6 is accepted for 2024-02-29, although advancing gives 4 for that date, so validity
  // checks only the weekday's range.
  EXPECT_TRUE(is_valid({2024, 2, 29, 23, 59, 59, 6}));
  for (const DateTime& bad : {DateTime{2023, 2, 29, 0, 0, 0, 0}, DateTime{2024, 13, 1, 0, 0, 0, 0},
                              DateTime{2024, 0, 1, 0, 0, 0, 0}, DateTime{2024, 1, 0, 0, 0, 0, 0},
                              DateTime{2024, 1, 1, 24, 0, 0, 0}, DateTime{2024, 1, 1, 0, 60, 0, 0},
                              DateTime{2024, 1, 1, 0, 0, 60, 0}, DateTime{2024, 1, 1, 0, 0, 0, 7}}) {
    EXPECT_FALSE(is_valid(bad)) << to_string(bad);
  }
}

}  // namespace
}  // namespace velsim
