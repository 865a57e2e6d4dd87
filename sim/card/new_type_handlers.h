// Handlers of the new-type command table, one file each.
#pragma once

#include "sim/card/new_type_commands.h"

namespace velsim::handlers {

Reply write_setting(CardTerminal& terminal, const CommandFrame& command);

}  // namespace velsim::handlers
