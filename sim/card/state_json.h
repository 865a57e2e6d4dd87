// A terminal's state as JSON text: what termsim --dump-json writes.
//
//   {"where": "/dev/pts/7", "generation": "new-type", "machine_number": 1,
//    "clock": "2026-12-13 08:30:00",
//    "settings": {"3/2": "08", ...},            sub/param: payload in hex
//    "old_command_data": {"2": "e8 03 ...", ...},
//    "old_commands_run": [13, ...],
//    "records": {"old_card_length": 6, "stored": [
//        {"card": 806157, "time": "2007-04-18 08:05:00", "machine": 1,
//         "flag": 64, "downloaded": false}, ...]}}
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/card/card_terminal.h"

namespace velsim {

std::string terminal_state_json(const CardTerminal& terminal, std::string_view where);

// {"terminals": [...]} for (where, terminal) pairs.
std::string terminals_json(const std::vector<std::pair<std::string, const CardTerminal*>>& terminals);

}  // namespace velsim
