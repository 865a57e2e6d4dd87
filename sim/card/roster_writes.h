// Command 134 on the lists: card list (param 9), name list (10), message
// list (11) and bells (15); sub 0 clears, 1 deletes one entry, 2 adds one,
// 3 ends a bulk transfer.
#pragma once

#include <optional>

#include "sim/card/card_terminal.h"
#include "sim/card/new_type_bodies.h"

namespace velsim {

// Applies a list write; nothing when (sub, param) is not a list write, false
// inside when the entry is malformed.
std::optional<bool> apply_roster_write(TerminalState& state, std::uint8_t sub, std::uint8_t param, ByteView payload);

}  // namespace velsim
