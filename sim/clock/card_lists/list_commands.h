// The commands that change a card list: adds, deletes and delete-alls of
// the three lists (order 2 and 3) and of the one list (order 1). A
// broadcast carries them to every listening clock, so they are run both
// for the called clock and, later, for the clocks that heard them.
#pragma once

#include <string>
#include <string_view>

#include "sim/clock/clock_device.h"

namespace velsim::clocks::card_lists {

// Whether `name` is one of these commands.
bool changes_a_list(std::string_view name);

// Runs the command on the clock's state: the reply text.
std::string run_list_command(ClockState& state, std::string_view name, std::string_view args);

}  // namespace velsim::clocks::card_lists
