/*
 * Answers questions about the lists: card checks, list counts and the system card range. checkCard
 * encodes the card in the library style and sends CRC, CRA or CRE followed by the field text. For
 * kinds 1 and 2 it reverses, pair by pair, the first ten characters of the data reply. The range
 * is written and read as two ten-digit decimal numbers after "CHH".
 */
#include "pellowif/card_lists/card_queries.h"

#include <cstdio>

#include "pellowif/capabilities.h"
#include "pellowif/card_lists/card_texts.h"
#include "pellowif/exchange.h"
#include "pellowif/hex.h"
#include "pellowif/library_state.h"
#include "pellowif/wire.h"

namespace pellowif::card_lists {

namespace {

constexpr const char* kCheckCommands[] = {"CRC", "CRA", "CRE"};
constexpr const char* kRangeCommand = "CHH";
constexpr std::size_t kRangeDigits = 10;
constexpr long long kLargestRangeCard = 9'999'999'999LL;

// A range card is refused when it is null, not decimal, negative or longer than ten digits.
std::optional<long long> rangeCard(const char* text) {
  if (text == nullptr) return std::nullopt;
  const auto value = hex::parseDecimal(text);
  if (!value || *value < 0 || *value > kLargestRangeCard) return std::nullopt;
  return value;
}

}  // namespace

// "0123456789" becomes "8967452301"; characters after the tenth are ignored.
std::optional<std::string> reversedPairs(const std::string& reply) {
  if (reply.size() < kRangeDigits) return std::nullopt;
  std::string out;
  for (std::size_t at = kRangeDigits; at >= 2; at -= 2) out += reply.substr(at - 2, 2);
  return out;
}

bool checkCard(PortSlot& slot, int kind, const char* card, std::string& answer) {
  const auto text = cardArg(card);
  // kind is checked before it indexes kCheckCommands. Style 0 selects the library card style, and
  // no site is given.
  if (kind < 0 || kind > 2 || !text) return false;
  const auto field = fieldText(slot, 0, *text, std::nullopt);
  if (!field) return false;
  const std::string command = kCheckCommands[kind] + *field;
  answer.clear();
  // A black-list check only waits for OK within the command timeout. The other kinds read a data
  // reply with the port timeout.
  if (kind == PW_CHECK_BLACK) return exchange::waitOk(slot, command, wire::kCommandTimeoutMs);
  const auto reply = exchange::dataQuery(slot, command, lib().settings.portTimeoutMs);
  const auto reversed = reply ? reversedPairs(*reply) : std::nullopt;
  if (!reversed) return false;
  answer = *reversed;
  return true;
}

std::optional<int> savedCount(PortSlot& slot, ListKind kind) {
  const ListCommands& list = commandsOf(kind);
  const auto reply = capabilities::guardedQuery(slot, list.countBit, list.count);
  if (!reply) return std::nullopt;
  const auto n = hex::parseDecimal(*reply);
  // A reply that is not decimal or does not fit an int counts as 0; only a missing reply gives
  // nothing.
  return n && *n >= 0 && *n <= 0x7FFFFFFF ? static_cast<int>(*n) : 0;
}

std::optional<CardRange> readSystemRange(PortSlot& slot) {
  const auto reply = exchange::dataQuery(slot, kRangeCommand, wire::kCommandTimeoutMs);
  // The reply needs at least 20 characters, and anything after them is ignored.
  if (!reply || reply->size() < 2 * kRangeDigits) return std::nullopt;
  return CardRange{reply->substr(0, kRangeDigits), reply->substr(kRangeDigits, kRangeDigits)};
}

bool writeSystemRange(PortSlot& slot, const char* from, const char* to) {
  const auto first = rangeCard(from);
  const auto last = rangeCard(to);
  if (!first || !last) return false;
  char digits[2 * kRangeDigits + 1];
  // Each number is zero-padded to ten digits, so 42 and 9999 give "00000000420000009999".
  std::snprintf(digits, sizeof digits, "%.10lld%.10lld", *first, *last);
  return exchange::waitOk(slot, kRangeCommand + std::string(digits), wire::kCommandTimeoutMs);
}

}  // namespace pellowif::card_lists
