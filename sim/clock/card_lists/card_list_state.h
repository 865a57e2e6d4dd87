// The card lists the clock keeps (allowed, black, door-pass, registered),
// their versions, and what a broadcast left.
#pragma once

#include <string>

namespace velsim::clocks {

struct CardListState {};

// The state as a JSON object for the state dump.
std::string card_lists_json(const CardListState& state);

}  // namespace velsim::clocks
