#include "sim/clock/card_lists/list_commands.h"

#include <array>
#include <optional>

#include "sim/clock/card_lists/stored_lists.h"
#include "sim/clock/wire.h"

namespace velsim::clocks::card_lists {

namespace {

constexpr std::size_t kFieldDigits = 16;
constexpr std::size_t kTimesDigits = 8;     // door-pass "CQ": from and to, 4 each
constexpr std::size_t kCodeDigits = 6;      // "CHE": code (4) and value (2)

std::string reply_of(bool ok) { return std::string(ok ? wire::kOk : wire::kError); }
std::string unsupported() { return std::string(wire::kNotSupported); }

int order_of(const ClockState& state) { return version_order(state.model.number); }

// `carried` + a field text; nothing when the field is not the last 16 digits.
struct CarriedCard {
  std::string_view carried;
  CardField field;
};
std::optional<CarriedCard> split_card(std::string_view args, std::size_t carried_size) {
  if (args.size() != carried_size + kFieldDigits) return std::nullopt;
  const auto field = field_of(args.substr(carried_size));
  if (!field || (*field)[7] == 0xFF) return std::nullopt;  // b7 FF marks a free entry
  return CarriedCard{args.substr(0, carried_size), *field};
}

std::string add(ClockState& state, CardList list, std::string_view args, std::size_t carried_size) {
  const auto card = split_card(args, carried_size);
  if (!card) return std::string(wire::kError);
  return reply_of(add_card(state, list, card->field, list_data(card->carried)));
}

// A delete command: alone it empties the list, with a field text it frees
// that card's entry (a card not on the list is no error).
std::string remove(ClockState& state, CardList list, std::string_view args) {
  if (args.empty()) {
    clear_list(state, list);
    return reply_of(true);
  }
  const auto field = field_of(args);
  if (!field) return std::string(wire::kError);
  remove_card(state, list, *field);
  return reply_of(true);
}

// "CQ": alone it opens the door; order 1 adds the card as sent; orders 2
// and 3 add a door-pass card with its from and to times.
std::string cq(ClockState& state, std::string_view args) {
  if (args.empty()) {
    ++state.door_openings;
    return reply_of(true);
  }
  if (order_of(state) == 1) {
    state.card_lists.order_one.insert(std::string(args));
    return reply_of(true);
  }
  // Anything but the door-pass form is no command these clocks know.
  if (!split_card(args, kTimesDigits)) return unsupported();
  return add(state, CardList::DoorPass, args, kTimesDigits);
}

std::string cp(ClockState& state, std::string_view args) {
  if (order_of(state) == 1) {
    if (args.empty()) return std::string(wire::kError);
    state.card_lists.order_one.erase(std::string(args));
    return reply_of(true);
  }
  return remove(state, CardList::DoorPass, args);
}

std::string cr(ClockState& state, std::string_view args) {
  if (order_of(state) != 1) return unsupported();
  if (!args.empty()) return std::string(wire::kError);
  state.card_lists.order_one.clear();
  return reply_of(true);
}

// "CHA" + text + "," + field text; a charge allowance adds a 6-character
// suffix after the field, which the list does not keep.
constexpr std::size_t kChargeSuffix = 6;
std::string cha(ClockState& state, std::string_view args) {
  const auto comma = args.rfind(',');
  if (comma == std::string_view::npos) return std::string(wire::kError);
  auto card_text = args.substr(comma + 1);
  if (card_text.size() == kFieldDigits + kChargeSuffix) card_text.remove_suffix(kChargeSuffix);
  const auto card = split_card(card_text, 0);
  if (!card) return std::string(wire::kError);
  return reply_of(add_card(state, CardList::Allowed, card->field, list_data(args.substr(0, comma))));
}

std::string chb(ClockState& state, std::string_view args) { return remove(state, CardList::Allowed, args); }
std::string chc(ClockState& state, std::string_view args) { return add(state, CardList::Black, args, 0); }
std::string chd(ClockState& state, std::string_view args) { return remove(state, CardList::Black, args); }

// "CHE" + code (4) + value (2 hex digits) + field text: a door-pass card
// with its code, on orders 2 and 3 alike.
std::string che(ClockState& state, std::string_view args) { return add(state, CardList::DoorPass, args, kCodeDigits); }

struct ListCommand {
  std::string_view name;
  std::string (*run)(ClockState&, std::string_view);
  bool every_order;  // else orders 2 and 3 only
};

constexpr std::array kListCommands{
    ListCommand{"CQ", cq, true},    ListCommand{"CP", cp, true},    ListCommand{"CR", cr, true},
    ListCommand{"CHA", cha, false}, ListCommand{"CHB", chb, false}, ListCommand{"CHC", chc, false},
    ListCommand{"CHD", chd, false}, ListCommand{"CHE", che, false},
};

const ListCommand* find(std::string_view name) {
  for (const auto& command : kListCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

}  // namespace

bool changes_a_list(std::string_view name) { return find(name) != nullptr; }

std::string run_list_command(ClockState& state, std::string_view name, std::string_view args) {
  const ListCommand* command = find(name);
  if (!command) return unsupported();
  if (!command->every_order && order_of(state) == 1) return unsupported();
  return command->run(state, args);
}

}  // namespace velsim::clocks::card_lists
