/*
 * Converts clock moments into automation-date days through AutomationDate, and formats the PC's
 * local time in the same 14-digit form.
 */
#include "pellowif/moments.h"

#include "automation/automation_date.h"
#include "pellowif/hex.h"
#include "platform/clock.h"

namespace pellowif::moments {

std::optional<double> daysOf(std::string_view dateTime) {
  if (dateTime.size() != 14 && dateTime.size() != 12) return std::nullopt;
  // A 12-character text has no seconds field, and field() gives 0 for it rather than failing.
  auto field = [&](std::size_t at, std::size_t width) {
    return at + width <= dateTime.size() ? hex::parseDecimal(dateTime.substr(at, width)) : std::optional<long long>(0);
  };
  const auto year = field(0, 4), month = field(4, 2), day = field(6, 2);
  const auto hour = field(8, 2), minute = field(10, 2), second = field(12, 2);
  // No range check is made here; an empty result from fromParts refuses the text.
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  velmora::automation::DateTimeParts parts;
  parts.year = static_cast<int>(*year);
  parts.month = static_cast<int>(*month);
  parts.day = static_cast<int>(*day);
  parts.hour = static_cast<int>(*hour);
  parts.minute = static_cast<int>(*minute);
  parts.second = static_cast<int>(*second);
  const auto date = velmora::automation::AutomationDate::fromParts(parts);
  if (!date) return std::nullopt;
  return date->days();
}

// The format yields the 14-digit form that daysOf accepts.
std::string now() { return velmora::platform::formatLocalNow("%Y%m%d%H%M%S"); }

}  // namespace pellowif::moments
