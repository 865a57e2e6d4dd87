#include "sim/clock/card_lists/card_list_state.h"

namespace velsim::clocks {

std::string card_lists_json(const CardListState&) { return "{}"; }

}  // namespace velsim::clocks
