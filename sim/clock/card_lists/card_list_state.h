// The card lists the clock keeps (allowed, black, door-pass, registered),
// their versions, and what a broadcast left.
//
// Clocks of order 2 and 3 keep each of their three lists in their memories,
// where the host reads them back: a 512-byte EEPROM index at the list's
// base holds, per bucket, the little-endian number of the bucket's first
// flash page; a page holds 16 entries of 16 bytes (b0..b7 the card field,
// b8..b13 six bytes of list data, b7 = 0xFF a free entry) and ends with the
// little-endian number of the next page of the bucket (0 ends the chain).
// A card's bucket is the 8-bit sum of its field's b2, b1 and b0. The lists
// are also kept here, by field text, for counts, checks and the state dump.
// Clocks of order 1 keep one list of card texts.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velsim::clocks {

enum class CardList { DoorPass, Allowed, Black };

struct StoredCardList {
  // Flash pages of each bucket, in chain order.
  std::array<std::vector<std::uint16_t>, 256> chains;
  // Flash address of each card's entry, by field text (16 capital hex digits).
  std::map<std::string, std::uint32_t> entries;
};

struct CardListState {
  StoredCardList door_pass;
  StoredCardList allowed;
  StoredCardList black;
  // Order 1: the one list, card texts as the host sent them.
  std::set<std::string> order_one;
  // Flash pages handed back by a delete-all, and the next never used one.
  std::vector<std::uint16_t> free_pages;
  std::uint16_t next_page = 0x0100;
  // List versions ("CY2D" black cards, "CY2E" allowed cards).
  std::string black_version = "0";
  std::string allowed_version = "0";
  // System card range ("CHH"): ten digits each.
  std::string range_from = "0000000000";
  std::string range_to = "0000000000";
  // Registered card lists, by list letter ("A".."G"): what each add carried.
  std::map<char, std::vector<std::string>> registered;
  // After "ESP4" or "ESP0" the clock listens to every list command on the
  // line; it carries out those heard since `heard` when a bucket ends.
  bool broadcast_mode = false;
  std::size_t heard = 0;

  StoredCardList& list(CardList which);
  const StoredCardList& list(CardList which) const;
};

// The state as a JSON object for the state dump.
std::string card_lists_json(const CardListState& state);

}  // namespace velsim::clocks
