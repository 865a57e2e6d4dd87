// The clock's date-time: written as "yyyyMMddhhnnss" (from order 2 on with
// the weekday digit, Sunday 0) and read back from the reply to "CD".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellowif::settings::clock_time {

// The text for an automation date; nothing for a date outside years 1..9999.
std::optional<std::string> text(double dateTime, int order);

// The automation date of a "CD" reply: "20" goes in front of a reply that
// does not start with it and is shorter than 14 characters; then year,
// month, day, hour, minute and second. Nothing when it does not parse.
std::optional<double> parse(std::string_view reply);

}  // namespace pellowif::settings::clock_time
