/*
 * Finds a host's command by prefix across all seven command tables.
 */
#include "sim/clock/commands.h"

#include <array>

namespace velsim::clocks {

const Command* find_command(std::string_view text) {
  const Command* found = nullptr;
  for (const auto group : {link_commands(), record_commands(), realtime_commands(), maintenance_commands(), settings_commands(),
                           ic_card_commands(), card_list_commands()}) {
    for (const auto& command : group) {
      // A match may come from any table and the longest name wins. With equal lengths the strict
      // comparison keeps the match found first.
      if (text.starts_with(command.name) && (!found || command.name.size() > found->name.size())) found = &command;
    }
  }
  return found;
}

bool nothing_follows(std::string_view rest) { return rest.empty(); }

bool anything_follows(std::string_view) { return true; }

}  // namespace velsim::clocks
