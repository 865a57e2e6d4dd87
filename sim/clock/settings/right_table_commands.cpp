// Right tables ("CNEA" sets, "CNEB" reads, "CNEC" deletes, each followed by
// the table's letter A to L) and the clock state bits ("CNGC" sets the mask
// of a kind, "CNGB" reads them), both addressed by the four-byte ID.
#include <array>
#include <cstdio>

#include "sim/clock/settings/settings_handlers.h"

namespace velsim::clocks::settings {

namespace {

constexpr char kFirstTable = 'A';
constexpr char kLastTable = 'L';
constexpr int kStateKinds = 3;
constexpr std::size_t kLongestMask = 8;

bool table_letter(std::string_view args) {
  return !args.empty() && args[0] >= kFirstTable && args[0] <= kLastTable;
}

void set_table(CommandCall& call) {
  if (!table_letter(call.args) || call.args.size() < 2) return error(call);
  call.state.settings.right_tables[call.args[0]] = std::string(call.args.substr(1));
  ok(call);
}

void read_table(CommandCall& call) {
  if (!table_letter(call.args)) return error(call);
  const auto& tables = call.state.settings.right_tables;
  const auto found = tables.find(call.args[0]);
  if (found == tables.end()) return error(call);
  call.reply.text(found->second);
}

void delete_table(CommandCall& call) {
  if (!table_letter(call.args)) return error(call);
  call.state.settings.right_tables.erase(call.args[0]);
  ok(call);
}

bool kind_fits(std::string_view digit) { return digit.size() == 1 && digit[0] >= '0' && digit[0] < '0' + kStateKinds; }

// Kind digit + the mask in hex (no leading zeros needed).
void set_state(CommandCall& call) {
  const auto mask = call.args.substr(1);
  if (mask.empty() || mask.size() > kLongestMask || !digits_in(mask, 16)) return error(call);
  call.state.settings.state_masks[static_cast<std::size_t>(call.args[0] - '0')] =
      static_cast<std::uint32_t>(*number_in(mask, 16));
  ok(call);
}

// The three masks and the door flags in hex, and the fifth field's four digits.
void read_state(CommandCall& call) {
  const auto& s = call.state.settings;
  char text[64];
  std::snprintf(text, sizeof text, "%X,%X,%X,%X,%X000", s.state_masks[0], s.state_masks[1], s.state_masks[2],
                s.door_flags, s.door_flags & 15);
  call.reply.text(text);
}

constexpr std::array kCommands{
    Command{"CNEA", Route::Called, set_table},
    Command{"CNEB", Route::Called, read_table},
    Command{"CNEC", Route::Called, delete_table},
    Command{"CNGC", Route::DigitThenFourByte, set_state, kind_fits},
    Command{"CNGB", Route::FourByte, read_state, nothing_follows},
};

}  // namespace

std::span<const Command> right_table_commands() { return kCommands; }

}  // namespace velsim::clocks::settings
