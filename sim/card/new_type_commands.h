// The commands a new-type terminal understands, looked up by command code.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/card/card_terminal.h"
#include "sim/card/new_type_bodies.h"

namespace velsim {

inline constexpr std::uint8_t kWriteSettingCommand = 134;
// sub 3, param 1: the clock, 7 bytes [year-2000, month, day, hour, minute, second, weekday].
inline constexpr SettingKey kClockSetting{3, 1};

// Bodies of the frames a terminal sends back for one command, in order.
using Reply = std::vector<Bytes>;
using CommandHandler = Reply (*)(CardTerminal&, const CommandFrame&);

// nullptr when the terminal does not know the command.
CommandHandler find_command_handler(std::uint8_t command);

}  // namespace velsim
