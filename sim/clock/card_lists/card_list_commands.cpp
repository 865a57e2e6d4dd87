#include "sim/clock/commands.h"

namespace velsim::clocks {

std::span<const Command> card_list_commands() { return {}; }

}  // namespace velsim::clocks
