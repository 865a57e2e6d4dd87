// Registered card lists of the newest clocks ("CND" commands): each call
// takes one comma-separated text; day lists in it become a 16-bit mask.
// Results: PW_REGISTER_OK, PW_REGISTER_FAILED (also for refused arguments,
// nothing sent) or PW_REGISTER_NO_CARD.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pellowif/port_slot.h"

namespace pellowif::card_lists {

// A run of two-digit day numbers 1..16 as 4 capital hex digits with bit
// n-1 set for each n; nothing for anything else.
std::optional<std::string> dayMask(std::string_view days);

int registerCards(PortSlot& slot, int kind, const char* text);
int deleteRegistered(PortSlot& slot, int kind, const char* text);
// Data queries leave the reply in `out`.
int readRegistered(PortSlot& slot, int kind, const char* card, std::string& out);

}  // namespace pellowif::card_lists
