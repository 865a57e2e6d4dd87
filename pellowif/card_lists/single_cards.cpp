/*
 * Sends single-card add, delete and clear commands, and the list version commands. Every card
 * command goes through cardCommand, which checks the card and the style and then asks the clock's
 * version order. Order 1 gets the fixed heads with the card unchanged; orders 2 and 3 get the list
 * head plus a card field built from the style and the site. Nothing is sent when any argument is
 * refused.
 */
#include "pellowif/card_lists/single_cards.h"

#include "pellowif/card_lists/card_texts.h"
#include "pellowif/clock_model.h"
#include "pellowif/exchange.h"
#include "pellowif/hex.h"
#include "pellowif/wire.h"

namespace pellowif::card_lists {

namespace {

constexpr const char* kVersionCommands[] = {"CY2D", "CY2E"};
constexpr std::size_t kTimeField = 4;
constexpr std::size_t kCodeField = 4;

bool send(PortSlot& slot, const std::optional<std::string>& command, int timeoutMs = wire::kCommandTimeoutMs) {
  return command && exchange::waitOk(slot, *command, timeoutMs);
}

bool orderOne(PortSlot& slot) { return clock_model::versionOrder(slot, true) == 1; }

// `head` + `before` + the card field text: the command order 2 and 3 take;
// on order 1 `orderOneHead` + the card unchanged.
std::optional<std::string> cardCommand(PortSlot& slot, const CardArgs& args, const char* orderOneHead,
                                       const std::string& head) {
  const auto card = cardArg(args.card);
  // The style must be a byte even on order 1, where no field is built from it.
  if (!card || !styleByte(args.style)) return std::nullopt;
  if (orderOne(slot)) return orderOneHead + *card;
  const auto field = fieldText(slot, args.style, *card, siteArg(args.site));
  if (!field) return std::nullopt;
  return head + *field;
}

// The first `n` characters of a fixed-width field; nothing when shorter.
std::optional<std::string> fixedField(const char* text, std::size_t n) {
  const auto value = sendable(text);
  if (!value || value->size() < n) return std::nullopt;
  return value->substr(0, n);
}

bool given(const char* text) { return text != nullptr && *text != '\0'; }

}  // namespace

bool addAllowed(PortSlot& slot, const CardArgs& card, const char* text) {
  const auto carried = sendable(text);
  if (!carried) return false;
  // The list text sits between the head and the card, followed by a comma: text T1 gives CHAT1,
  // and then the field. On order 1 the text is dropped.
  return send(slot, cardCommand(slot, card, kOrderOneAdd, commandsOf(ListKind::Allowed).add + *carried + ","));
}

bool addBlack(PortSlot& slot, const CardArgs& card) {
  return send(slot, cardCommand(slot, card, kOrderOneAdd, commandsOf(ListKind::Black).add));
}

bool addDoorPass(PortSlot& slot, const DoorPassArgs& args) {
  if (!cardArg(args.card.card) || !styleByte(args.card.style)) return false;
  // On order 1 a door pass carries neither times nor code, so the empty head is never used.
  if (orderOne(slot)) return send(slot, cardCommand(slot, args.card, kOrderOneAdd, {}));
  // The times form is used when style flag PW_DOOR_PASS_TIMES is set or the clock is below order
  // 3. Without both from and to, it falls back to the code form.
  const bool timesForm = (args.card.style & PW_DOOR_PASS_TIMES) != 0 || clock_model::versionOrder(slot, true) < 3;
  if (timesForm && given(args.from) && given(args.to)) {
    // Only the first four characters are sent: "0800xx" sends 0800.
    const auto from = fixedField(args.from, kTimeField);
    const auto to = fixedField(args.to, kTimeField);
    if (!from || !to) return false;
    return send(slot, cardCommand(slot, args.card, kOrderOneAdd, commandsOf(ListKind::DoorPass).add + *from + *to));
  }
  const auto code = fixedField(args.code, kCodeField);
  const auto value = hex::upper(args.value, 2);
  // Value 31 becomes 1F, so code AB12 gives CHEAB121F followed by the field.
  if (!code || !value || args.value < 0) return false;
  return send(slot, cardCommand(slot, args.card, kOrderOneAdd, "CHE" + *code + *value));
}

bool removeCard(PortSlot& slot, ListKind kind, const CardArgs& card) {
  return send(slot, cardCommand(slot, card, kOrderOneDelete, commandsOf(kind).remove));
}

bool clearList(PortSlot& slot, ListKind kind) {
  // With no card after the head, the delete command clears the list; on order 1, CR is sent
  // instead. Both get the longer clear timeout.
  return send(slot, std::string(orderOne(slot) ? kOrderOneClear : commandsOf(kind).remove), kClearTimeoutMs);
}

std::optional<std::string> readVersion(PortSlot& slot, int list) {
  if (list < 0 || list > 1) return std::nullopt;
  // List 0 selects CY2D and list 1 selects CY2E; the range check above keeps the index inside the
  // array.
  return exchange::dataQuery(slot, kVersionCommands[list], wire::kCommandTimeoutMs);
}

bool writeVersion(PortSlot& slot, int list, const char* version) {
  const auto text = sendable(version);
  if (list < 0 || list > 1 || !text) return false;
  return send(slot, kVersionCommands[list] + *text);
}

}  // namespace pellowif::card_lists
