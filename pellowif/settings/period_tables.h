// The period tables of door controllers: "CI" + the table's letter + each
// period as start hour, start minute, end hour, end minute (2 decimal
// digits each) and its value (2 hex digits); an empty table is the letter
// followed by 40 "F".
#pragma once

#include <optional>
#include <span>
#include <string>

#include "pellowif/pellowif.h"

namespace pellowif::settings::period_tables {

// The command for table `type` (0 with a weekday 1..7, or 1..7), sending
// `count` periods of `periods` (whose highest index is `high`). Nothing
// when the type, weekday or count is refused or a period does not fit.
std::optional<std::string> command(int type, int weekday, const DoorPeriod* periods, int high, int count);

// "CIP0" + the first 40 characters of the holiday field, "CIP1" + the next 40:
// the text's characters other than ",", ";" and "|" over 80 "F".
std::pair<std::string, std::string> holidayCommands(std::string_view text);

}  // namespace pellowif::settings::period_tables
