/*
 * Converts between automation dates (days from 1899-12-30, as a double) and the clock's 14-digit
 * date-time text. text() range-checks the date, formats its parts and, from order 2 on, appends a
 * weekday digit; parse() supplies the century when it is missing and hands the first 14 characters
 * to moments::daysOf.
 */
#include "pellowif/settings/clock_time.h"

#include <cmath>
#include <cstdio>

#include "automation/automation_date.h"
#include "pellowif/moments.h"

namespace pellowif::settings::clock_time {

namespace {

namespace autom = velmora::automation;

constexpr std::size_t kDateTimeLength = 14;
constexpr double kLatestDays = 2958465.0;   // 9999-12-31
constexpr double kEarliestDays = -693593.0;  // 0001-01-01

// Sunday 0 .. Saturday 6; day 0 (1899-12-30) was a Saturday.
int weekdayOf(const autom::DateTimeParts& parts) {
  autom::DateTimeParts day{parts.year, parts.month, parts.day};
  const auto date = autom::AutomationDate::fromParts(day);
  // A date that cannot be rebuilt from its parts counts as day 0, a Saturday.
  const long long days = date ? std::llround(date->days()) : 0;
  // Adding 6 maps day 0 to Saturday 6; the extra +7 and % 7 keep negative days in 0..6. Example:
  // day -10 gives -4 % 7 = -4, then (-4 + 7) % 7 = 3, a Wednesday.
  return static_cast<int>(((days + 6) % 7 + 7) % 7);
}

}  // namespace

std::optional<std::string> text(double dateTime, int order) {
  // The upper bound is the day after 9999-12-31, so any time on that last day still passes; the
  // year check below still rejects parts outside 1..9999.
  if (!std::isfinite(dateTime) || dateTime < kEarliestDays || dateTime >= kLatestDays + 1) return std::nullopt;
  const auto parts = autom::AutomationDate(dateTime).parts();
  if (parts.year < 1 || parts.year > 9999) return std::nullopt;
  char out[24];
  std::snprintf(out, sizeof out, "%04d%02d%02d%02d%02d%02d", parts.year, parts.month, parts.day, parts.hour,
                parts.minute, parts.second);
  std::string result(out);
  if (order >= 2) result += static_cast<char>('0' + weekdayOf(parts));
  return result;
}

std::optional<double> parse(std::string_view reply) {
  std::string text(reply);
  // Example: "250131120000" (12 characters) becomes "20250131120000"; a reply that is already 14
  // long is left as it is.
  if (!text.starts_with("20") && text.size() < kDateTimeLength) text = "20" + text;
  if (text.size() < kDateTimeLength) return std::nullopt;
  return moments::daysOf(std::string_view(text).substr(0, kDateTimeLength));
}

}  // namespace pellowif::settings::clock_time
