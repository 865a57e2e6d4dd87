#include "sim/clock/ic_cards/ic_card_state.h"

namespace velsim::clocks {

std::string ic_cards_json(const IcCardState&) { return "{}"; }

}  // namespace velsim::clocks
