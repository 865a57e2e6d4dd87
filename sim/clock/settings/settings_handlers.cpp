/*
 * Argument parsing and shared answers for the settings command handlers. Digit checks, number
 * reading and two-digit fields build on each other. The replies ok, error and unsupported each
 * send one fixed wire text.
 */
#include "sim/clock/settings/settings_handlers.h"

#include <algorithm>

#include "sim/clock/addressing.h"
#include "sim/clock/wire.h"

namespace velsim::clocks::settings {

bool digits_in(std::string_view text, int base) {
  if (text.empty()) return false;
  return std::all_of(text.begin(), text.end(), [base](char c) {
    if (c >= '0' && c <= '9') return true;
    // Letters count only for base 16, in either case; any other base accepts just '0'..'9'.
    return base == 16 && ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'));
  });
}

std::optional<unsigned long> number_in(std::string_view text, int base) {
  // More than eight characters give nothing, which keeps a hex value within 32 bits.
  if (text.size() > 8) return std::nullopt;
  if (base == 16) return hex_value(text);
  return decimal_value(text);
}

std::optional<unsigned> two_digits(std::string_view text, std::size_t at) {
  // A field running past the end gives nothing; for example, "1234" with `at` 3 needs characters
  // up to 5.
  if (at + 2 > text.size()) return std::nullopt;
  const auto n = number_in(text.substr(at, 2), 10);
  if (!n) return std::nullopt;
  return static_cast<unsigned>(*n);
}

int order_of(const ClockState& state) { return version_order(state.model.number); }

void ok(CommandCall& call) { call.reply.text(wire::kOk); }
void error(CommandCall& call) { call.reply.text(wire::kError); }
void unsupported(CommandCall& call) { call.reply.text(wire::kNotSupported); }

// A key never set gives `initial` without storing it, so later reads stay at the default until a
// command writes one.
std::string stored(const ClockState& state, std::string_view key, std::string_view initial) {
  const auto found = state.settings.values.find(std::string(key));
  return found != state.settings.values.end() ? found->second : std::string(initial);
}

}  // namespace velsim::clocks::settings
