// What the settings commands of the clock share: reading their arguments,
// the clock's generation, the usual answers, and the parts of the
// settings command table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sim/clock/commands.h"
#include "sim/clock/record_texts.h"

namespace velsim::clocks::settings {

// Every character a digit of `base` (10 or 16, hex in either case); false for "".
bool digits_in(std::string_view text, int base);
// The text as a number of `base`; nothing unless digits_in.
std::optional<unsigned long> number_in(std::string_view text, int base);
// The text of 2-digit decimal fields at `at`.
std::optional<unsigned> two_digits(std::string_view text, std::size_t at);

int order_of(const ClockState& state);

void ok(CommandCall& call);
void error(CommandCall& call);
void unsupported(CommandCall& call);

// The value kept under `key`, or `initial` while none was set.
std::string stored(const ClockState& state, std::string_view key, std::string_view initial);

// Values set by command and read back bare.
std::span<const Command> value_commands();
// The clock's time, its modes, the initialisations and the manager card.
std::span<const Command> clock_commands();
// Display messages and notices.
std::span<const Command> message_commands();
// Bells and timed periods in the clock's memory.
std::span<const Command> bell_commands();
// Door, lock, period tables, holidays, keyboard and last card.
std::span<const Command> door_commands();
// Right tables, clock state bits and the "CNC" configuration values.
std::span<const Command> right_table_commands();

}  // namespace velsim::clocks::settings
