// The settings commands of the clock: the parts of its table, one file each.
#include <vector>

#include "sim/clock/settings/settings_handlers.h"

namespace velsim::clocks {

std::span<const Command> settings_commands() {
  static const std::vector<Command> all = [] {
    std::vector<Command> made;
    for (const auto part : {settings::value_commands(), settings::clock_commands(), settings::message_commands(),
                            settings::bell_commands(), settings::door_commands(),
                            settings::right_table_commands()}) {
      made.insert(made.end(), part.begin(), part.end());
    }
    return made;
  }();
  return all;
}

}  // namespace velsim::clocks
