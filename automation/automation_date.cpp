/*
 * Converts between civil date-time parts and the automation date, a day count from 1899-12-30
 * whose fraction is the time of day. fromParts checks the parts, counts days with daysFromCivil
 * relative to kEpoch and adds the day fraction. parts() does the reverse: it rounds the fraction
 * to milliseconds and maps the whole days back with civilFromDays. Both rely on kEpoch, which is
 * computed once when the program starts.
 */
#include "automation/automation_date.h"

#include <cmath>
#include <cstdint>

namespace velmora::automation {
namespace {

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

// Days between 1970-01-01 and a civil date of the proleptic Gregorian
// calendar, and back.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Counts January and February as the end of the previous year, so a leap day falls last in the
  // computed year.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// Days from 1970-01-01 back to 1899-12-30, which is -25569. Subtracting it makes the epoch day 0.
const std::int64_t kEpoch = daysFromCivil(1899, 12, 30);

}  // namespace

bool isValidDate(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<AutomationDate> AutomationDate::fromParts(const DateTimeParts& p) {
  if (!isValidDate(p.year, p.month, p.day) || p.hour < 0 || p.hour > 23 || p.minute < 0 ||
      p.minute > 59 || p.second < 0 || p.second > 59 || p.millisecond < 0 || p.millisecond > 999) {
    return std::nullopt;
  }
  const auto days = static_cast<double>(daysFromCivil(p.year, static_cast<unsigned>(p.month),
                                                      static_cast<unsigned>(p.day)) - kEpoch);
  const double time =
      static_cast<double>(((p.hour * 60 + p.minute) * 60 + p.second) * 1000 + p.millisecond) /
      static_cast<double>(kMillisecondsPerDay);
  // Before the epoch the fraction moves away from zero. For example, 1899-12-29 06:00 gives days
  // -1 and time 0.25, so the result is -1.25.
  return AutomationDate(days < 0 ? days - time : days + time);
}

DateTimeParts AutomationDate::parts() const {
  const double whole = std::trunc(days_);
  auto days = static_cast<std::int64_t>(whole);
  auto ms = static_cast<std::int64_t>(std::llround(std::fabs(days_ - whole) * kMillisecondsPerDay));
  // For example, a fraction of 0.99999999999 rounds to 86,400,000 ms, which becomes 0 ms of the
  // next day.
  if (ms >= kMillisecondsPerDay) {  // rounding reached the next day
    ms -= kMillisecondsPerDay;
    days += 1;
  }
  DateTimeParts p;
  civilFromDays(days + kEpoch, p.year, p.month, p.day);
  p.millisecond = static_cast<int>(ms % 1000);
  p.second = static_cast<int>(ms / 1000 % 60);
  p.minute = static_cast<int>(ms / 60000 % 60);
  p.hour = static_cast<int>(ms / 3600000);
  return p;
}

}  // namespace velmora::automation
