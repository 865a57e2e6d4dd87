/*
 * Checks typed dates and times field by field. scanNumbers splits the text against a fixed pattern
 * into numbers, and each parser then checks their ranges, taking the day limit from daysInMonth.
 * parseClockTime also adds the weekday from weekdayOf. Where no year is typed, month and day are
 * checked against year 0, so February 29 always passes there.
 */
#include "date_fields.h"

#include <cctype>
#include <vector>

namespace termctl {

namespace {

// Reads `text` against `pattern`, where 'n' is a number of one to four
// digits and any other character stands for itself; nothing may follow.
std::optional<std::vector<int>> scanNumbers(const std::string& text, const char* pattern) {
  std::vector<int> numbers;
  std::size_t at = 0;
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (*p != 'n') {
      if (at >= text.size() || text[at] != *p) return std::nullopt;
      ++at;
      continue;
    }
    int value = 0, digits = 0;
    // At most five digits are read, so a run of five or more fails the digits > 4 check: "12345"
    // is refused rather than read.
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && digits < 5; ++at, ++digits)
      value = value * 10 + (text[at] - '0');
    if (digits == 0 || digits > 4) return std::nullopt;
    numbers.push_back(value);
  }
  // Anything left after the pattern, such as a trailing space, fails the whole text.
  if (at != text.size()) return std::nullopt;
  return numbers;
}

bool validTimeOfDay(int hour, int minute) { return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59; }

bool validMonthDay(int year, int month, int day) {
  return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

}  // namespace

int daysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Callers check that month is 1..12 first, because kDays is indexed by month - 1.
  if (month != 2) return kDays[month - 1];
  const bool leap = year == 0 || (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0));
  return leap ? 29 : 28;
}

// Traced for 1970-01-01: y 1969, era 4, yearOfEra 369, dayOfYear 306 (the year counted from
// March), dayOfEra 135080, days 0. Then (0 + 3) % 7 is 3, so the result is 4, Thursday.
int weekdayOf(int year, int month, int day) {
  // Days since 1970-01-01 (a Thursday) by the civil-calendar count.
  const int y = month <= 2 ? year - 1 : year;
  const int era = y / 400;
  const int yearOfEra = y - era * 400;
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  const long days = static_cast<long>(era) * 146097 + dayOfEra - 719468;
  const long mondayBased = (days + 3) % 7;  // 0 Monday
  return static_cast<int>(mondayBased) + 1;
}

std::optional<ClockTime> parseClockTime(const std::string& text) {
  const auto n = scanNumbers(text, "n-n-n n:n:n");
  if (!n) return std::nullopt;
  const ClockTime t {(*n)[0], (*n)[1], (*n)[2], (*n)[3], (*n)[4], (*n)[5], 0};
  if (t.year < kFirstClockYear || t.year > kLastClockYear || !validMonthDay(t.year, t.month, t.day) ||
      !validTimeOfDay(t.hour, t.minute) || t.second < 0 || t.second > 59)
    return std::nullopt;
  ClockTime checked = t;
  checked.weekday = weekdayOf(t.year, t.month, t.day);
  return checked;
}

std::optional<MonthDayTime> parseMonthDayTime(const std::string& text) {
  const auto n = scanNumbers(text, "n-n n:n");
  if (!n) return std::nullopt;
  const MonthDayTime t {(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
  if (!validMonthDay(0, t.month, t.day) || !validTimeOfDay(t.hour, t.minute)) return std::nullopt;
  return t;
}

std::optional<HourMinute> parseHourMinute(const std::string& text) {
  const auto n = scanNumbers(text, "n:n");
  if (!n || !validTimeOfDay((*n)[0], (*n)[1])) return std::nullopt;
  return HourMinute {(*n)[0], (*n)[1]};
}

}  // namespace termctl
