// The door and its lock, on the called clock and on clocks addressed
// directly ("E" commands); the door controller's period tables and
// holidays; the last key pressed and the last card presented.
#include <array>
#include <utility>

#include "sim/clock/settings/settings_handlers.h"

namespace velsim::clocks::settings {

namespace {

constexpr std::string_view kDoorAlarmKey = "door_alarm";
constexpr std::string_view kLockTimeKey = "lock_open_time";
constexpr std::size_t kPeriodDigits = 10;
constexpr std::size_t kEmptyTableDigits = 40;
constexpr unsigned kLargestSmallValue = 15;
constexpr std::size_t kHolidayHalf = 40;
constexpr int kKeyboardLastOrder = 2;

// "CI9": the bare command tells whether the door was opened; a digit sets
// the alarm on a door left open.
void door(CommandCall& call) {
  if (call.args.empty()) return call.reply.text(call.state.door_openings > 0 ? "1" : "0");
  if (call.args != "0" && call.args != "1") return error(call);
  call.state.settings.values[std::string(kDoorAlarmKey)] = std::string(call.args);
  ok(call);
}

unsigned lock_time(const ClockState& state) { return static_cast<unsigned>(std::stoul(stored(state, kLockTimeKey, "0"))); }

// "CI8" + 2 decimal digits; the read answers in decimal on order 3, in hex on order 2.
void lock_open_time(CommandCall& call) {
  const int order = order_of(call.state);
  if (order == 1) return unsupported(call);
  if (call.args.empty()) {
    const unsigned v = lock_time(call.state);
    return call.reply.text(order == 3 ? std::to_string(v) : hex_pair(v));
  }
  if (call.args.size() != 2 || !digits_in(call.args, 10)) return error(call);
  call.state.settings.values[std::string(kLockTimeKey)] = std::to_string(*number_in(call.args, 10));
  ok(call);
}

// "CW" + 3 decimal digits: the lock time of order 1 clocks.
void old_lock_open_time(CommandCall& call) {
  if (order_of(call.state) != 1) return unsupported(call);
  if (call.args.size() != 3 || !digits_in(call.args, 10)) return error(call);
  call.state.settings.values[std::string(kLockTimeKey)] = std::to_string(*number_in(call.args, 10));
  ok(call);
}

void lock_state(CommandCall& call) { call.reply.text(call.state.settings.locked ? "E0" : "00"); }

void door_flags(CommandCall& call) { call.reply.text(std::string(1, hex_digit(call.state.settings.door_flags))); }

template <unsigned Flags>
void set_door_flags(CommandCall& call) {
  call.state.settings.door_flags = Flags;
  ok(call);
}

template <std::size_t... F>
constexpr std::array<Command, sizeof...(F)> door_flag_commands(std::index_sequence<F...>) {
  constexpr std::string_view kNames[] = {"EQ0", "EQ1", "EQ2", "EQ3", "EQ4", "EQ5", "EQ6", "EQ7",
                                         "EQ8", "EQ9", "EQA", "EQB", "EQC", "EQD", "EQE", "EQF"};
  return {Command{kNames[F], Route::IdTwice, set_door_flags<F>, nothing_follows}...};
}

// Periods of a table: 2 decimal digits each of start hour and minute and end
// hour and minute, and the value in 2 hex digits; 40 "F" empty the table.
bool periods_fit(std::string_view periods, bool small_values) {
  if (periods == std::string(kEmptyTableDigits, 'F')) return true;
  if (periods.empty() || periods.size() % kPeriodDigits != 0) return false;
  for (std::size_t at = 0; at < periods.size(); at += kPeriodDigits) {
    const auto sh = two_digits(periods, at), sm = two_digits(periods, at + 2);
    const auto eh = two_digits(periods, at + 4), em = two_digits(periods, at + 6);
    const auto value = number_in(periods.substr(at + 8, 2), 16);
    if (!sh || !sm || !eh || !em || !value || *sh > 24 || *eh > 24 || *sm > 60 || *em > 60) return false;
    if (small_values && *value > kLargestSmallValue) return false;
  }
  return true;
}

template <char Letter>
void period_table(CommandCall& call) {
  constexpr bool small_values = Letter >= 'K' && Letter <= 'O';
  if (!periods_fit(call.args, small_values)) return error(call);
  call.state.settings.period_tables[Letter] = std::string(call.args);
  ok(call);
}

// "CIP0" + the first 40 holiday characters, "CIP1" + the next 40.
void holidays(CommandCall& call) {
  const auto args = call.args;
  if (args.size() != 1 + kHolidayHalf || (args[0] != '0' && args[0] != '1')) return error(call);
  call.state.settings.holidays.replace(args[0] == '0' ? 0 : kHolidayHalf, kHolidayHalf, args.substr(1));
  ok(call);
}

void last_key(CommandCall& call) {
  if (order_of(call.state) > kKeyboardLastOrder) return unsupported(call);
  if (!call.args.empty()) return error(call);
  call.reply.text(std::to_string(call.state.settings.last_key));
}

void last_card(CommandCall& call) {
  if (!call.args.empty()) return error(call);
  call.reply.text(call.state.settings.last_card);
}

constexpr auto kDoorFlagCommands = door_flag_commands(std::make_index_sequence<16>{});

constexpr std::array kCommands{
    Command{"CI9", Route::Called, door},
    Command{"CI8", Route::Called, lock_open_time},
    Command{"CW", Route::Called, old_lock_open_time},
    Command{"ER", Route::IdTwice, lock_state, nothing_follows},
    Command{"EP", Route::IdTwice, door_flags, nothing_follows},
    Command{"CIJ", Route::Called, period_table<'J'>},
    Command{"CID", Route::Called, period_table<'D'>},
    Command{"CIE", Route::Called, period_table<'E'>},
    Command{"CIF", Route::Called, period_table<'F'>},
    Command{"CIG", Route::Called, period_table<'G'>},
    Command{"CIH", Route::Called, period_table<'H'>},
    Command{"CII", Route::Called, period_table<'I'>},
    Command{"CIK", Route::Called, period_table<'K'>},
    Command{"CIL", Route::Called, period_table<'L'>},
    Command{"CIM", Route::Called, period_table<'M'>},
    Command{"CIN", Route::Called, period_table<'N'>},
    Command{"CIO", Route::Called, period_table<'O'>},
    Command{"CIQ", Route::Called, period_table<'Q'>},
    Command{"CIT", Route::Called, period_table<'T'>},
    Command{"CIP", Route::Called, holidays},
    Command{"CI07", Route::Called, last_key},
    Command{"CANEW", Route::Called, last_card},
};

std::array<Command, kCommands.size() + kDoorFlagCommands.size()> all_commands() {
  std::array<Command, kCommands.size() + kDoorFlagCommands.size()> all{};
  std::size_t i = 0;
  for (const auto& c : kCommands) all[i++] = c;
  for (const auto& c : kDoorFlagCommands) all[i++] = c;
  return all;
}

}  // namespace

std::span<const Command> door_commands() {
  static const auto all = all_commands();
  return all;
}

}  // namespace velsim::clocks::settings
