#include "sim/clock/commands.h"

namespace velsim::clocks {

std::span<const Command> ic_card_commands() { return {}; }

}  // namespace velsim::clocks
