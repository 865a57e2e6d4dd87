// The IC card on the clock's reader (blocks, serial number, keys) and the
// consumption terminal's prices, limits and values.
#pragma once

#include <string>

namespace velsim::clocks {

struct IcCardState {};

// The state as a JSON object for the state dump.
std::string ic_cards_json(const IcCardState& state);

}  // namespace velsim::clocks
