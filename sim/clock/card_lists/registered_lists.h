// Registered card lists of clocks of order 3, kept by list letter as the
// text each add carried:
//   "CNDA" + letter (A..G) + what the list holds     adds;
//   "CNDB" + letter (A..C) + text                    deletes the entries that
//                                                    contain the text (all
//                                                    when none is given);
//   "CNDBD" + two digits of n-1                      deletes list n of D;
//   "CNDC" + A, B or D + field text                  answers the entry that
//                                                    holds the card (D: the
//                                                    pair lists E..G);
//   "CNDCC" + field text                             "#OK" when list C holds it;
//   "CNDD" + anything                                the number of entries.
#pragma once

#include <string>
#include <string_view>

#include "sim/clock/card_lists/card_list_state.h"

namespace velsim::clocks::card_lists {

// `args`: what follows "CND". The reply.
std::string registered_list_command(CardListState& lists, std::string_view args);

}  // namespace velsim::clocks::card_lists
