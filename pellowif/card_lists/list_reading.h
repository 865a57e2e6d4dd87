// Reading a whole card list back through the memory reads: the index in
// 32 EEPROM reads, then each bucket's chain of flash pages, decoded until
// the caller's room is full.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "pellowif/card_lists/list_kinds.h"
#include "pellowif/pellowif.h"
#include "pellowif/port_slot.h"

namespace pellowif::card_lists {

// Called after each page with its number and the percent done.
using PageProgress = std::function<void(int page, int percent)>;

// The entries of the list, at most `capacity`; nothing at the first failed
// read.
std::optional<std::vector<CardListEntry>> readList(PortSlot& slot, ListKind kind, std::size_t capacity,
                                                   const PageProgress& progress);

}  // namespace pellowif::card_lists
