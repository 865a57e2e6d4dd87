// The clock's time, its mode bytes, the 547 initialisations and the
// manager card.
#include <array>
#include <cstdio>

#include "sim/clock/settings/settings_handlers.h"

namespace velsim::clocks::settings {

namespace {

constexpr std::size_t kDateTimeDigits = 14;
constexpr std::size_t kModeBytes = 4;
constexpr std::string_view kModeKey = "modes";
constexpr std::string_view kManagerCardKey = "manager_card";

// Sunday 0 .. Saturday 6 of a calendar date.
int weekday_of(int year, int month, int day) {
  static constexpr int kMonthOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) year -= 1;
  return (year + year / 4 - year / 100 + year / 400 + kMonthOffsets[month - 1] + day) % 7;
}

// "yyyyMMddhhnnss", from order 2 on followed by the weekday digit.
std::optional<DateTime> date_time_of(std::string_view args, int order) {
  const std::size_t length = kDateTimeDigits + (order >= 2 ? 1 : 0);
  if (args.size() != length || !digits_in(args, 10)) return std::nullopt;
  DateTime t;
  t.year = static_cast<int>(*number_in(args.substr(0, 4), 10));
  int* const fields[] = {&t.month, &t.day, &t.hour, &t.minute, &t.second};
  for (std::size_t i = 0; i < 5; ++i) *fields[i] = static_cast<int>(*two_digits(args, 4 + 2 * i));
  if (t.month < 1 || t.month > 12) return std::nullopt;
  t.weekday = order >= 2 ? args[kDateTimeDigits] - '0' : weekday_of(t.year, t.month, t.day);
  if (!is_valid(t)) return std::nullopt;
  return t;
}

std::string date_time_text(const DateTime& t, int order) {
  char text[24];
  // Clocks of order 1 keep the year in two digits.
  if (order == 1) {
    std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d%02d", t.year % 100, t.month, t.day, t.hour, t.minute,
                  t.second);
  } else {
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  }
  return text;
}

void clock_time(CommandCall& call) {
  const int order = order_of(call.state);
  if (call.args.empty()) return call.reply.text(date_time_text(call.state.clock.now(), order));
  const auto t = date_time_of(call.args, order);
  if (!t) return error(call);
  call.state.clock.set(*t);
  ok(call);
}

// "CE": every clock of the line takes the time; none answers.
void line_time(CommandCall& call) {
  const auto t = date_time_of(call.args, order_of(call.state));
  if (t) call.state.clock.set(*t);
}

std::string stored_modes(const ClockState& state) { return stored(state, kModeKey, std::string(2 * kModeBytes, '0')); }

// "CM": a consumption terminal answers its money sum; other clocks their
// mode bytes. Setting writes the first two or all four bytes.
void modes(CommandCall& call) {
  if (call.args.empty()) {
    if (call.state.consumption_terminal) return call.reply.text(std::to_string(call.state.money_sum));
    return call.reply.text(stored_modes(call.state));
  }
  if ((call.args.size() != 4 && call.args.size() != 8) || !digits_in(call.args, 16)) return error(call);
  std::string bytes = stored_modes(call.state);
  bytes.replace(0, call.args.size(), call.args);
  call.state.settings.values[std::string(kModeKey)] = bytes;
  ok(call);
}

void init_cjp(CommandCall& call) {
  if (!call.args.empty()) return error(call);
  ++call.state.settings.cjp_runs;
  ok(call);
}

void init_cjd(CommandCall& call) {
  if (!call.args.empty()) return error(call);
  ++call.state.settings.cjd_runs;
  ok(call);
}

std::string manager_card(const ClockState& state) { return stored(state, kManagerCardKey, "0000000000000000"); }

// "CO" + card sets the manager card (clocks of order 1 take it without a
// word); the bare "CO" reads it on the later clocks.
void set_manager_card(CommandCall& call) {
  const int order = order_of(call.state);
  if (call.args.empty()) {
    if (order == 1) return unsupported(call);
    return call.reply.text(manager_card(call.state));
  }
  call.state.settings.values[std::string(kManagerCardKey)] = std::string(call.args);
  if (order >= 2) ok(call);
}

// "CV": the manager card on clocks of order 1.
void read_manager_card(CommandCall& call) {
  if (order_of(call.state) != 1) return unsupported(call);
  if (!call.args.empty()) return error(call);
  call.reply.text(manager_card(call.state));
}

constexpr std::array kCommands{
    Command{"CD", Route::Called, clock_time},
    Command{"CE", Route::Everyone, line_time},
    Command{"CM", Route::Called, modes},
    Command{"CJP", Route::Called, init_cjp},
    Command{"CJD", Route::Called, init_cjd},
    Command{"CO", Route::Called, set_manager_card},
    Command{"CV", Route::Called, read_manager_card},
};

}  // namespace

std::span<const Command> clock_commands() { return kCommands; }

}  // namespace velsim::clocks::settings
