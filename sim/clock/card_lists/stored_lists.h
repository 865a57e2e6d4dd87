// The three card lists of clocks of order 2 and 3 in the clock's memories,
// laid out as card_list_state.h describes, and kept in step with the
// lists of CardListState.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "sim/clock/card_field.h"
#include "sim/clock/clock_device.h"

namespace velsim::clocks::card_lists {

using ListData = std::array<std::uint8_t, 6>;

// EEPROM address of the list's 512-byte index.
std::uint32_t index_base(CardList list);

// The field of a field text of 16 hex digits (b7 first).
std::optional<CardField> field_of(std::string_view text);

// The bucket of a card: the 8-bit sum of b2, b1 and b0.
unsigned bucket_of(const CardField& field);

// The six list-data bytes of what an add carried besides the card: its hex
// pairs when it is hex, else its first six characters; zeros after.
ListData list_data(std::string_view carried);

// Adds the card, or rewrites its list data when it is on the list already;
// false when no flash page is left.
bool add_card(ClockState& state, CardList list, const CardField& field, const ListData& data);
// Frees the card's entry (b7 = 0xFF); false when it was not on the list.
bool remove_card(ClockState& state, CardList list, const CardField& field);
// Empties the list: its index and pages blank again, the pages free.
void clear_list(ClockState& state, CardList list);
// The card's list data, when it is on the list.
std::optional<ListData> find_card(const ClockState& state, CardList list, const CardField& field);

}  // namespace velsim::clocks::card_lists
