// The automation date: days since 1899-12-30 as a double, the fraction
// being the time of day. Before the epoch the whole part counts days back
// and the fraction still counts forward into the day (-1.25 is
// 1899-12-29 06:00).
#pragma once

#include <compare>
#include <optional>

#include "automation/automation_api.h"

namespace velmora::automation {

struct DateTimeParts {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  friend bool operator==(const DateTimeParts&, const DateTimeParts&) = default;
};

class VELMORA_AUTOMATION_API AutomationDate {
 public:
  AutomationDate() = default;
  explicit AutomationDate(double days) : days_(days) {}

  // Nothing when a part is out of its range (year 1 to 9999, a day that
  // the month does not have, hour 0-23, minute and second 0-59,
  // millisecond 0-999).
  static std::optional<AutomationDate> fromParts(const DateTimeParts& parts);

  // Rounded to the millisecond.
  DateTimeParts parts() const;

  double days() const { return days_; }

  friend auto operator<=>(const AutomationDate&, const AutomationDate&) = default;

 private:
  double days_ = 0;
};

// True when the year has the month and the month the day.
VELMORA_AUTOMATION_API bool isValidDate(int year, int month, int day);

}  // namespace velmora::automation
