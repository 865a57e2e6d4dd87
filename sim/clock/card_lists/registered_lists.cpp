/*
 * Runs the "CND" commands on the registered lists, which are kept as the raw text of each add, per
 * letter. registered_list_command reads the action from the first character and the list letter
 * from the second, then hands the rest to add, remove or read.
 */
#include "sim/clock/card_lists/registered_lists.h"

#include <algorithm>
#include <cstdlib>

#include "sim/clock/addressing.h"
#include "sim/clock/wire.h"

namespace velsim::clocks::card_lists {

namespace {

bool contains(const std::string& entry, std::string_view text) { return entry.find(text) != std::string::npos; }

std::string add(CardListState& lists, char letter, std::string_view payload) {
  // Repeated adds of the same text are each kept.
  if (letter < 'A' || letter > 'G' || payload.empty()) return std::string(wire::kError);
  lists.registered[letter].emplace_back(payload);
  return std::string(wire::kOk);
}

std::string remove(CardListState& lists, char letter, std::string_view text) {
  if (letter == 'D') {
    auto& numbered = lists.registered['D'];
    if (text.empty()) {
      numbered.clear();
      return std::string(wire::kOk);
    }
    // Lists of D begin with n - 1 in two hex digits; the delete names it in decimal.
    if (text.size() != 2 || text.find_first_not_of("0123456789") != std::string_view::npos) {
      return std::string(wire::kError);
    }
    const unsigned n = static_cast<unsigned>(std::atoi(std::string(text).c_str()));
    // "CNDBD10" gives n = 10 and removes the entries beginning "0A"; an entry whose first two
    // characters are not hex never matches.
    std::erase_if(numbered, [n](const std::string& entry) { return hex_value(entry.substr(0, 2)) == n; });
    return std::string(wire::kOk);
  }
  if (letter < 'A' || letter > 'C') return std::string(wire::kError);
  // An empty text is found in every entry, so a bare "CNDBA" empties list A.
  std::erase_if(lists.registered[letter], [text](const std::string& entry) { return contains(entry, text); });
  return std::string(wire::kOk);
}

std::string read(CardListState& lists, char letter, std::string_view card) {
  if (card.size() != 16) return std::string(wire::kError);
  if (letter == 'C') {
    const auto& held = lists.registered['C'];
    // List C matches only a whole entry; the other letters match any entry containing the card
    // text.
    return std::string(std::find(held.begin(), held.end(), card) != held.end() ? wire::kOk : wire::kError);
  }
  // Other letters search no list and answer ERROR; the first match in add order is the answer.
  const std::string_view searched = letter == 'D' ? "EFG" : letter == 'A' ? "A" : letter == 'B' ? "B" : "";
  for (const char list : searched) {
    for (const auto& entry : lists.registered[list]) {
      if (contains(entry, card)) return entry;
    }
  }
  return std::string(wire::kError);
}

}  // namespace

std::string registered_list_command(CardListState& lists, std::string_view args) {
  if (args.empty()) return std::string(wire::kError);
  const char action = args[0];
  // "D" needs no letter: it counts the entries over every letter.
  if (action == 'D') {
    std::size_t n = 0;
    for (const auto& [letter, entries] : lists.registered) n += entries.size();
    return std::to_string(n);
  }
  if (args.size() < 2) return std::string(wire::kError);
  const char letter = args[1];
  const auto rest = args.substr(2);
  switch (action) {
    case 'A':
      return add(lists, letter, rest);
    case 'B':
      return remove(lists, letter, rest);
    case 'C':
      return read(lists, letter, rest);
    default:
      return std::string(wire::kError);
  }
}

}  // namespace velsim::clocks::card_lists
