// Display messages (16 bytes as 32 hex digits), the message shown for a
// while, and the lines of a notice.
#include <array>

#include "sim/clock/settings/settings_handlers.h"

namespace velsim::clocks::settings {

namespace {

constexpr std::size_t kTextDigits = 32;
constexpr std::string_view kTrailerMark = "00";
constexpr int kShowingOrder = 2;

bool display_field(std::string_view digits) { return digits.size() == kTextDigits && digits_in(digits, 16); }

template <const char* Key>
void set_message(CommandCall& call) {
  if (!display_field(call.args)) return error(call);
  call.state.settings.messages[Key] = std::string(call.args);
  ok(call);
}

constexpr char kNormal[] = "normal";
constexpr char kWelcome[] = "welcome";
constexpr char kFirstWindow[] = "first_window";
constexpr char kStartupModel[] = "startup_model";
constexpr char kShown[] = "shown";

// "CH8" + flag digit + lines digit (0..4) + 2 decimal digits of time + text.
void show_message(CommandCall& call) {
  if (order_of(call.state) != kShowingOrder) return unsupported(call);
  const auto args = call.args;
  if (args.size() != 4 + kTextDigits || (args[0] != '0' && args[0] != '1') || args[1] < '0' || args[1] > '4' ||
      !two_digits(args, 2) || !display_field(args.substr(4))) {
    return error(call);
  }
  call.state.settings.messages[kShown] = std::string(args);
  ok(call);
}

// "CHF" + line number (2 hex digits from 01) + 32 hex digits; the last
// line adds "00" and the value in 2 decimal digits. Line 01 starts the notice.
void notice_line(CommandCall& call) {
  const auto args = call.args;
  const bool last = args.size() == 2 + kTextDigits + 4;
  if ((args.size() != 2 + kTextDigits && !last) || !digits_in(args.substr(0, 2), 16) ||
      !display_field(args.substr(2, kTextDigits)) || (last && (args.substr(2 + kTextDigits, 2) != kTrailerMark ||
                                                               !two_digits(args, 4 + kTextDigits)))) {
    return error(call);
  }
  const auto number = static_cast<unsigned>(*number_in(args.substr(0, 2), 16));
  if (number == 0) return error(call);
  auto& s = call.state.settings;
  if (number == 1) {
    s.notice_lines.clear();
    s.notice_value = -1;
  }
  s.notice_lines[number] = std::string(args.substr(2, kTextDigits));
  if (last) s.notice_value = static_cast<int>(*two_digits(args, 4 + kTextDigits));
  ok(call);
}

constexpr std::array kCommands{
    Command{"CH3", Route::Called, set_message<kNormal>},
    Command{"CH4", Route::Called, set_message<kWelcome>},
    Command{"CH9", Route::Called, set_message<kFirstWindow>},
    Command{"CHO", Route::Called, set_message<kStartupModel>},
    Command{"CH8", Route::Called, show_message},
    Command{"CHF", Route::Called, notice_line},
};

}  // namespace

std::span<const Command> message_commands() { return kCommands; }

}  // namespace velsim::clocks::settings
