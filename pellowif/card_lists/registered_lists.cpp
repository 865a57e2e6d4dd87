/*
 * Builds and sends the CND registered-list commands. Each call first checks that its text can be
 * sent, then splits it at commas or uses it whole, checks each argument and assembles one frame. A
 * frame goes out only when every argument is accepted, and the call then waits for "#OK" or, for
 * reads, for a data reply. Card fields are built with style byte 0, and list numbers travel as n -
 * 1.
 */
#include "pellowif/card_lists/registered_lists.h"

#include <array>
#include <vector>

#include "pellowif/card_lists/card_texts.h"
#include "pellowif/exchange.h"
#include "pellowif/hex.h"
#include "pellowif/wire.h"

namespace pellowif::card_lists {

namespace {

constexpr int kMaxDay = 16;
constexpr int kLargestNumber = 256;  // numbers travel as n - 1 in two digits

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  // Splits at every comma and keeps empty parts: "a,,b" gives a, an empty part and b, and "" gives
  // one empty part, so parts[0] always exists.
  for (std::size_t comma; (comma = text.find(',', at)) != std::string::npos; at = comma + 1) {
    parts.push_back(text.substr(at, comma - at));
  }
  parts.push_back(text.substr(at));
  return parts;
}

// The card field text of a registered-list card (style byte 0).
std::optional<std::string> field(PortSlot& slot, const std::string& card) {
  if (card.empty()) return std::nullopt;
  return fieldText(slot, 0, card, std::nullopt);
}

std::optional<int> listNumber(const std::string& text, int largest) {
  const auto n = hex::parseDecimal(text);
  if (!n || *n < 1 || *n > largest) return std::nullopt;
  return static_cast<int>(*n);
}

int result(bool ok) { return ok ? PW_REGISTER_OK : PW_REGISTER_FAILED; }

int sendOk(PortSlot& slot, const std::optional<std::string>& command) {
  return result(command && exchange::waitOk(slot, *command, wire::kCommandTimeoutMs));
}

// The frame of RegisiterCardList; nothing when an argument is refused.
std::optional<std::string> registerFrame(PortSlot& slot, int kind, const std::vector<std::string>& parts) {
  constexpr std::array kPairHeads{"CNDAE", "CNDAF", "CNDAG"};
  switch (kind) {
    case 0: {
      if (parts.size() != 5) return std::nullopt;
      const auto mask = dayMask(parts[4]);
      const auto card = field(slot, parts[0]);
      if (!mask || !card) return std::nullopt;
      // Frame order is parts 1, 3, the mask, part 2, a comma and the card: "1234,A1,B2,C3,0103"
      // gives CNDAAA1C30005B2, followed by the field.
      return "CNDAA" + parts[1] + parts[3] + *mask + parts[2] + "," + *card;
    }
    case 1: {
      if (parts.size() < 2) return std::nullopt;
      std::string rest = parts[1];
      // Everything after the card is rejoined with commas unchanged, so kind 1 accepts any number
      // of fields after the card.
      for (std::size_t i = 2; i < parts.size(); ++i) rest += "," + parts[i];
      const auto card = field(slot, parts[0]);
      if (!card) return std::nullopt;
      return "CNDAB" + rest + "," + *card;
    }
    case 2: {
      const auto card = parts.size() == 1 ? field(slot, parts[0]) : std::nullopt;
      if (!card) return std::nullopt;
      return "CNDAC" + *card;
    }
    case 3:
    case 4:
    case 5: {
      if (parts.size() != 2) return std::nullopt;
      const auto first = field(slot, parts[0]);
      const auto second = field(slot, parts[1]);
      if (!first || !second) return std::nullopt;
      // Kinds 3, 4 and 5 take heads CNDAE, CNDAF and CNDAG.
      return kPairHeads[static_cast<std::size_t>(kind - 3)] + *first + "," + *second;
    }
    case 6: {
      if (parts.size() != 4) return std::nullopt;
      const auto n = listNumber(parts[0], kLargestNumber);
      const auto mask = dayMask(parts[3]);
      if (!n || !mask) return std::nullopt;
      // The list number goes as two capital hex digits of n - 1: 3 becomes 02, and 256 becomes FF.
      return "CNDAD" + *hex::upper(*n - 1, 2) + parts[1] + *mask + parts[2];
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> dayMask(std::string_view days) {
  if (days.size() % 2 != 0) return std::nullopt;
  unsigned mask = 0;
  for (std::size_t at = 0; at < days.size(); at += 2) {
    const auto day = listNumber(std::string(days.substr(at, 2)), kMaxDay);
    if (!day) return std::nullopt;
    // Day n sets bit n - 1: "0103" sets bits 0 and 2, which gives 0005.
    mask |= 1u << (*day - 1);
  }
  return hex::upper(mask, 4);
}

int registerCards(PortSlot& slot, int kind, const char* text) {
  const auto argument = sendable(text);
  if (!argument) return PW_REGISTER_FAILED;
  const auto parts = split(*argument);
  // Only kind 0 answers a missing card with its own result; for the other kinds an empty card
  // makes field refuse, and the call returns FAILED.
  if (kind == 0 && parts[0].empty()) return PW_REGISTER_NO_CARD;
  return sendOk(slot, registerFrame(slot, kind, parts));
}

int deleteRegistered(PortSlot& slot, int kind, const char* text) {
  constexpr std::array kHeads{"CNDBA", "CNDBB", "CNDBC"};
  const auto argument = sendable(text);
  if (!argument) return PW_REGISTER_FAILED;
  // Kinds 0 to 2 append the argument as given, so an empty text sends the bare head, such as
  // CNDBB.
  if (kind >= 0 && kind <= 2) return sendOk(slot, kHeads[static_cast<std::size_t>(kind)] + *argument);
  if (kind != 3) return PW_REGISTER_FAILED;
  if (argument->empty()) return sendOk(slot, std::string("CNDBD"));
  const auto n = listNumber(*argument, 100);
  // List numbers 1 to 100 go as two decimal digits of n - 1: 12 becomes 11.
  return sendOk(slot, n ? std::optional("CNDBD" + *hex::decimal(*n - 1, 2)) : std::nullopt);
}

int readRegistered(PortSlot& slot, int kind, const char* card, std::string& out) {
  constexpr std::array kHeads{"CNDCA", "CNDCB", "CNDCC", "CNDCD"};
  const auto argument = sendable(card);
  if (!argument || kind < 0 || kind > 4) return PW_REGISTER_FAILED;
  std::optional<std::string> command;
  if (kind == 4) {
    // Kind 4 sends the argument unchanged, with no card field built.
    command = "CNDD" + *argument;
  } else if (const auto h = field(slot, *argument)) {
    command = kHeads[static_cast<std::size_t>(kind)] + *h;
  }
  if (!command) return PW_REGISTER_FAILED;
  // Kind 2 expects only "#OK", so `out` is left untouched.
  if (kind == 2) return sendOk(slot, command);
  const auto reply = exchange::dataQuery(slot, *command, wire::kCommandTimeoutMs);
  if (!reply) return PW_REGISTER_FAILED;
  out = *reply;
  return PW_REGISTER_OK;
}

}  // namespace pellowif::card_lists
