// Values the host sets with digits (or a text) after the command and reads
// back with the bare command, as one table.
#include <array>
#include <utility>

#include "sim/clock/settings/settings_handlers.h"

namespace velsim::clocks::settings {

namespace {

enum class Digits { Hex, Decimal, Text };

struct StoredValue {
  std::string_view name;
  std::string_view key;  // in ClockSettings::values
  Digits digits;
  std::size_t width;  // 0: one to eight digits (a text: any length)
  std::string_view initial;
  bool sets = true;
  bool reads = true;
  int least_order = 1;  // older clocks answer "NSPT"
  // The answer to the bare command, when it is not the stored text.
  std::string (*answer)(const ClockState&, const std::string&) = nullptr;
  bool (*valid)(std::string_view) = nullptr;
  // Below this order the clock takes the value without a word.
  int silent_below = 0;
};

// "CL" + a, b: the read answers b - 1 and a - 1 as one hex digit each.
bool card_lengths_fit(std::string_view args) {
  const auto a = two_digits(args, 0), b = two_digits(args, 2);
  return a && b && *a >= 1 && *a <= 16 && *b >= 1 && *b <= 16;
}
std::string card_lengths(const ClockState&, const std::string& lengths) {
  return {hex_digit(*two_digits(lengths, 2) - 1), hex_digit(*two_digits(lengths, 0) - 1)};
}

// Clocks of order 3 answer in decimal, the others in hex.
std::string by_order(const ClockState& state, const std::string& value) {
  if (order_of(state) == 3) return value;
  return hex_pair(static_cast<unsigned>(*number_in(value, 10)));
}

// One or two decimal digits: the host sends some of these values with as
// many digits as they need.
bool one_or_two_digits(std::string_view args) { return args.size() <= 2; }

bool hex_pairs(std::string_view args) { return args.size() % 2 == 0 && digits_in(args, 16); }

constexpr StoredValue kValues[] = {
    {"CH1", "serial_number", Digits::Text, 0, "0000000000", false, true},
    {"CH2", "serial_number", Digits::Text, 0, "", true, false},
    {"CH5", "client_code", Digits::Hex, 2, "00"},
    {"CHI", "system_check", Digits::Hex, 2, "00"},
    {"CHG", "system_mode", Digits::Hex, 2, "00"},
    {"CH6", "clock_state", Digits::Decimal, 2, "00", true, false, 2},
    {"CL", "card_length", Digits::Decimal, 4, "1010", true, true, 1, card_lengths, card_lengths_fit},
    {"CH7", "card_interval", Digits::Decimal, 0, "4", true, true, 1, nullptr, one_or_two_digits},
    {"CI5", "repeat_time", Digits::Decimal, 0, "00", true, true, 1, by_order, one_or_two_digits},
    {"CZF", "czf", Digits::Decimal, 0, "0", true, true, 1, nullptr, one_or_two_digits},
    {"CY2A", "cy2a", Digits::Decimal, 8, "00000000"},
    {"CWG", "lamp_cwg", Digits::Decimal, 2, "00"},
    {"CWE", "lamp_cwe", Digits::Decimal, 2, "00"},
    {"CWB", "lamp_cwb", Digits::Decimal, 2, "00"},
    {"CNCP", "card_style", Digits::Hex, 2, "00"},
    {"COS", "parameter_manager_card", Digits::Text, 0, "", true, false},
    {"CG", "security_first", Digits::Text, 0, "", true, false},
    {"CF", "security_second", Digits::Text, 0, "", true, false, 1, nullptr, nullptr, 2},
    {"CIS", "super_user_password", Digits::Hex, 9, "", true, false, 3},
    {"CNCA", "config_a", Digits::Text, 0, "0"},
    {"CNCB", "config_b", Digits::Text, 0, "30", true, true, 1, nullptr, hex_pairs},
    {"CNCC", "oem_model", Digits::Text, 0, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", true, true, 1, nullptr, hex_pairs},
    {"CNCD", "config_d", Digits::Text, 0, "30", true, true, 1, nullptr, hex_pairs},
    {"CNCE", "config_e", Digits::Text, 0, "30", true, true, 1, nullptr, hex_pairs},
    {"CNCF", "config_f", Digits::Text, 0, "30", true, true, 1, nullptr, hex_pairs},
    {"CNCG", "config_g", Digits::Text, 0, "30", true, true, 1, nullptr, hex_pairs},
    {"CNCM", "config_m", Digits::Text, 0, "0"},
};

bool fits(const StoredValue& v, std::string_view args) {
  if (v.valid && !v.valid(args)) return false;
  if (v.digits == Digits::Text) return true;
  if (v.width != 0 ? args.size() != v.width : args.size() > 8) return false;
  return digits_in(args, v.digits == Digits::Hex ? 16 : 10);
}

void run_value(const StoredValue& v, CommandCall& call) {
  if (order_of(call.state) < v.least_order) return unsupported(call);
  if (call.args.empty()) {
    if (!v.reads) return error(call);
    const std::string value = stored(call.state, v.key, v.initial);
    return call.reply.text(v.answer ? v.answer(call.state, value) : value);
  }
  if (!v.sets || !fits(v, call.args)) return error(call);
  call.state.settings.values[std::string(v.key)] = std::string(call.args);
  if (order_of(call.state) >= v.silent_below) ok(call);
}

template <std::size_t I>
void stored_value(CommandCall& call) {
  run_value(kValues[I], call);
}

template <std::size_t... I>
constexpr std::array<Command, sizeof...(I)> table(std::index_sequence<I...>) {
  return {Command{kValues[I].name, Route::Called, stored_value<I>}...};
}

constexpr auto kCommands = table(std::make_index_sequence<std::size(kValues)>{});

}  // namespace

std::span<const Command> value_commands() { return kCommands; }

}  // namespace velsim::clocks::settings
