// Command 134: a list entry, or a setting stored as sent; the clock entry
// also sets the clock.
#include <optional>

#include "sim/card/new_type_handlers.h"
#include "sim/card/roster_writes.h"

namespace velsim::handlers {

namespace {

// Seven bytes taken in order as the DateTime fields, the first being the year less 2000.
constexpr std::size_t kClockPayloadSize = 7;

std::optional<DateTime> clock_from(ByteView p) {
  if (p.size() != kClockPayloadSize) return std::nullopt;
  const DateTime t{2000 + p[0], p[1], p[2], p[3], p[4], p[5], p[6]};
  if (!is_valid(t)) return std::nullopt;
  return t;
}

}  // namespace

Reply write_setting(CardTerminal& terminal, const CommandFrame& command) {
  const SettingKey key{command.sub, command.param};
  std::optional<DateTime> clock;
  // A malformed or invalid clock is refused before update runs, so none of it is stored.
  if (key == kClockSetting) {
    clock = clock_from(command.payload);
    if (!clock) return {status_body(kStatusRefused)};
  }
  const bool accepted = terminal.update([&](TerminalState& s) {
    // List writes come first. Only when apply_roster_write declines the (sub, param) is the
    // payload kept as a setting, replacing any earlier value under that key.
    auto list = apply_roster_write(s, command.sub, command.param, command.payload);
    if (list) return *list;
    s.settings[key] = command.payload;
    if (clock) s.clock.set(*clock);
    return true;
  });
  return {status_body(accepted ? kStatusDone : kStatusRefused)};
}

}  // namespace velsim::handlers
