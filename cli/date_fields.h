// Dates and times typed on the command line, checked field by field before
// anything is sent: a terminal takes whatever bytes it is given.
#pragma once

#include <optional>
#include <string>

namespace termctl {

// Terminals keep the year as year - 2000 in one byte and show two digits;
// the library sends any year up to 2000 unchanged (2000 would arrive as
// 208), so the clock takes 2001..2099.
inline constexpr int kFirstClockYear = 2001;
inline constexpr int kLastClockYear = 2099;

struct ClockTime {
  int year, month, day, hour, minute, second;
  int weekday;  // 1 Monday .. 7 Sunday
};

struct MonthDayTime {
  int month, day, hour, minute;
};

struct HourMinute {
  int hour, minute;
};

// "YYYY-MM-DD HH:MM:SS" within the clock's years.
std::optional<ClockTime> parseClockTime(const std::string& text);
// "MM-DD HH:MM", with no year: 02-29 is a date.
std::optional<MonthDayTime> parseMonthDayTime(const std::string& text);
// "HH:MM".
std::optional<HourMinute> parseHourMinute(const std::string& text);

// Days in the month; year 0 stands for "any year" (February has 29).
int daysInMonth(int year, int month);
// 1 Monday .. 7 Sunday, for a date of the Gregorian calendar.
int weekdayOf(int year, int month, int day);

}  // namespace termctl
