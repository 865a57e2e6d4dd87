#include "sim/clock/commands.h"

namespace velsim::clocks {

std::span<const Command> settings_commands() { return {}; }

}  // namespace velsim::clocks
