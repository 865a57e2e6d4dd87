/*
 * Picks one of the three stored lists by kind and sums up the card-list state as one JSON object
 * for the state dump.
 */
#include "sim/clock/card_lists/card_list_state.h"

#include "sim/core/json_text.h"

namespace velsim::clocks {

StoredCardList& CardListState::list(CardList which) {
  // DoorPass and Allowed pick their own lists; any other value picks the black list.
  return which == CardList::DoorPass ? door_pass : which == CardList::Allowed ? allowed : black;
}

const StoredCardList& CardListState::list(CardList which) const {
  return which == CardList::DoorPass ? door_pass : which == CardList::Allowed ? allowed : black;
}

std::string card_lists_json(const CardListState& state) {
  std::size_t registered = 0;
  // Registered entries are counted over all letters, as "CNDD" counts them; the dump carries
  // counts, not cards.
  for (const auto& [letter, adds] : state.registered) registered += adds.size();
  return "{\"door_pass\": " + std::to_string(state.door_pass.entries.size()) +
         ", \"allowed\": " + std::to_string(state.allowed.entries.size()) +
         ", \"black\": " + std::to_string(state.black.entries.size()) +
         ", \"order_one\": " + std::to_string(state.order_one.size()) +
         ", \"black_version\": " + json_quoted(state.black_version) +
         ", \"allowed_version\": " + json_quoted(state.allowed_version) +
         ", \"system_range\": " + json_quoted(state.range_from + state.range_to) +
         ", \"registered\": " + std::to_string(registered) +
         ", \"broadcast_mode\": " + (state.broadcast_mode ? "true" : "false") + "}";
}

}  // namespace velsim::clocks
