// The "CN" right tables and clock state: the commands the right-table
// calls send, and the bit mask of a clock state.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellowif::settings::right_tables {

// SetTimerAndRight: the fields of `text` (split at ",") joined under the
// table's command, each later field's tail of 2-digit numbers 1..16 turned
// into a 16-bit mask in 4 hex digits. Nothing when the text is refused.
std::optional<std::string> setCommand(int type, std::string_view text);

// ReadTimerAndRight: the query for table `type`.
std::optional<std::string> readCommand(int type, std::string_view text);

// DelTimerAndRight: the command for table `type` and the text.
std::optional<std::string> deleteCommand(int type, std::string_view text);

// The mask of 2-digit numbers 1..max: bit n - 1 set for each; nothing for
// an odd length, a non-digit or a number out of range.
std::optional<unsigned long> numberMask(std::string_view numbers, int max);

// RealSetClockState: "CNGC" + kind + the four-byte ID + the state mask in
// hex without leading zeros. Nothing when kind, ID or text is refused.
std::optional<std::string> stateCommand(int id, int kind, std::string_view text);

}  // namespace pellowif::settings::right_tables
