// Moments as the clocks write them ("yyyyMMddhhnnss", or "yyyyMMddhhnn"
// without seconds) and as callers get them: automation dates.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellowif::moments {

// Days since 1899-12-30; nothing for a text that is no valid moment.
std::optional<double> daysOf(std::string_view dateTime);

// The PC's present time as "yyyyMMddhhnnss".
std::string now();

}  // namespace pellowif::moments
