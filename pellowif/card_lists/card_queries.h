// Questions about the lists: whether a card is on one, how many entries a
// list holds, and the system card range.
#pragma once

#include <optional>
#include <string>

#include "pellowif/card_lists/list_kinds.h"
#include "pellowif/port_slot.h"

namespace pellowif::card_lists {

// Kind 0 (black cards): true on "#OK", `answer` empty. Kinds 1 and 2: the
// first 10 characters of the reply, pairs in reverse order, in `answer`.
bool checkCard(PortSlot& slot, int kind, const char* card, std::string& answer);

// The count of a list (guarded by its capability bit); 0 for a reply that
// is no number.
std::optional<int> savedCount(PortSlot& slot, ListKind kind);

struct CardRange {
  std::string from;
  std::string to;
};
std::optional<CardRange> readSystemRange(PortSlot& slot);
// Both texts as decimal numbers of at most 10 digits.
bool writeSystemRange(PortSlot& slot, const char* from, const char* to);

// The pairs of the first 10 characters of `reply` in reverse order;
// nothing for a shorter reply.
std::optional<std::string> reversedPairs(const std::string& reply);

}  // namespace pellowif::card_lists
