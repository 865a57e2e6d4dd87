/*
 * Builds and sends the commands that set and read a consumption terminal's stored values, and
 * formats the charge, add-money and real-time state messages. A StoredValue entry pairs a command
 * prefix with a range and digit count: setCommand turns a value into prefix plus zero-filled
 * decimal, setValue sends it and waits for OK, and readValue queries the bare prefix and parses
 * the decimal reply. Prices reuse the same scheme with one hex-digit index per slot. The charge
 * command needs the slot because its card field is encoded by style, reader type and clock version
 * order.
 */
#include "pellowif/ic_cards/consumption.h"

#include <array>

#include "pellowif/capabilities.h"
#include "pellowif/card_encoding.h"
#include "pellowif/clock_model.h"
#include "pellowif/exchange.h"
#include "pellowif/hex.h"
#include "pellowif/ic_cards/block_bytes.h"
#include "pellowif/ic_cards/card_blocks.h"
#include "pellowif/library_state.h"
#include "pellowif/text_frame.h"

namespace pellowif::ic_cards {

namespace {

// Rate type n (1..8) selects entry n-1, so type 1 is "CUO" and type 8 is "CUV".
constexpr std::array<const char*, 8> kRateCommands{"CUO", "CUP", "CUQ", "CUR", "CUS", "CUT", "CUU", "CUV"};
constexpr long long kHighestCharge = 99999;
constexpr std::size_t kChargeSuffix = 6;
// A text of 8 or more characters splits into card part and 6-character suffix; a 7-character text
// is all card.
constexpr std::size_t kSuffixFrom = 8;  // texts this long carry a suffix
constexpr long long kHighestAmount = 0xFFFFFF;
constexpr std::size_t kMoneyTextLength = 8;
constexpr int kHighestMoneyKind = 4;

}  // namespace

// Negative values and values above entry.highest give nothing, so nothing is sent. Example:
// kFixPrice (5 digits) with 42 gives "CUH00042".
std::optional<std::string> setCommand(const StoredValue& entry, long long value) {
  if (value < 0 || value > entry.highest) return std::nullopt;
  // At least the entry's digits: the highest value fits in them, except
  // for the consumption count, whose digits are a minimum.
  std::string digits = std::to_string(value);
  // Only pads, never cuts: kDayMaxConsumeTimes with 65535 gives "CUJ65535", five digits against
  // its minimum of three.
  if (digits.size() < static_cast<std::size_t>(entry.digits)) digits.insert(0, entry.digits - digits.size(), '0');
  return entry.command + digits;
}

bool setValue(PortSlot& slot, const StoredValue& entry, long long value) {
  const auto command = setCommand(entry, value);
  // The short-circuit keeps an out-of-range value from reaching the port.
  return command && exchange::waitOk(slot, *command, commandTimeoutMs());
}

std::optional<long long> readValue(PortSlot& slot, const StoredValue& entry) {
  std::optional<long long> value;
  // The lambda stores its parse into `value` and returns whether one was found, so the same body
  // serves the guarded and the unguarded path.
  const auto query = [&] {
    const auto reply = exchange::dataQuery(slot, entry.command, commandTimeoutMs());
    // A reply that does not parse as decimal counts as a failed read.
    value = reply ? hex::parseDecimal(*reply) : std::nullopt;
    return value.has_value();
  };
  // A readBit of -1 runs the query directly; any other bit passes it to capabilities::guarded.
  if (entry.readBit >= 0) {
    capabilities::guarded(slot, entry.readBit, query);
  } else {
    query();
  }
  return value;
}

std::optional<std::string> priceCommand(int index, long long price) {
  const auto head = priceReadCommand(index);
  // The index check is done by priceReadCommand. Prices run 0..65535, written as five decimal
  // digits after the head.
  if (!head || price < 0 || price > kHighestPrice) return std::nullopt;
  return *head + *hex::decimal(price, 5);
}

std::optional<std::string> priceReadCommand(int index) {
  if (index < 0 || index >= kPriceCount) return std::nullopt;
  // Indices 0..15 each fit in the single hex digit after "CU".
  return "CU" + *hex::upper(index, 1);
}

const char* rateCommand(int type) {
  if (type < 1 || type > static_cast<int>(kRateCommands.size())) return nullptr;
  return kRateCommands[static_cast<std::size_t>(type - 1)];
}

bool sendableText(std::string_view text) { return text_frame::holdsNoEndChar(text, lib().settings.endChar); }

// An empty text is refused, as is one containing the configured end character.
bool validAllowCharge(std::string_view text, long long value) {
  return value >= 0 && value <= kHighestCharge && !text.empty() && sendableText(text);
}

std::optional<std::string> allowChargeCommand(PortSlot& slot, int style, std::string_view text, long long value) {
  if (!validAllowCharge(text, value)) return std::nullopt;
  std::string_view card = text;
  std::string_view suffix;
  // Example: "1234ABCDEF" (10 characters) gives card "1234" and suffix "ABCDEF". The card part
  // alone is encoded; the suffix is appended unchanged.
  if (text.size() >= kSuffixFrom) {
    card = text.substr(0, text.size() - kChargeSuffix);
    suffix = text.substr(text.size() - kChargeSuffix);
  }
  // Style 0 falls back to the library's cardStyle setting.
  const auto field = card_encoding::byStyle(style != 0 ? style : lib().settings.cardStyle, std::string(card),
                                            std::nullopt, 0,
                                            {slot.readerType, clock_model::versionOrder(slot, true)});
  if (!field) return std::nullopt;
  return "CHA" + *hex::decimal(value, 5) + "," + *field + std::string(suffix);
}

std::optional<std::string> addMoneyCommand(int id, long long amount, std::string_view text, int flag, int kind) {
  // The amount ceiling 0xFFFFFF fits the six hex digits it is written in. Flag (0..1) and kind
  // (0..4) each take two hex digits.
  if (amount < 0 || amount > kHighestAmount || text.size() != kMoneyTextLength || !sendableText(text) || flag < 0 ||
      flag > 1 || kind < 0 || kind > kHighestMoneyKind) {
    return std::nullopt;
  }
  const auto ids = exchange::directId(id);
  if (!ids) return std::nullopt;
  return "ET" + *ids + *hex::upper(amount, 6) + std::string(text) + *hex::upper(flag, 2) + *hex::upper(kind, 2);
}

std::optional<RealState> realStateOfReply(std::string_view reply) {
  // Layout: characters 0-1 are a, 2-5 are b, 6-11 the marker, and 12 onward the sum. The minimum
  // of 13 leaves the sum at least one character.
  if (reply.size() < 13) return std::nullopt;
  const auto a = hex::parseNumber(reply.substr(0, 2));
  const auto b = hex::parseNumber(reply.substr(2, 4));
  const auto sum = hex::parseNumber(reply.substr(12));
  if (!a || !b || !sum) return std::nullopt;
  return RealState{static_cast<int>(*a), static_cast<int>(*b), std::to_string(*sum), std::string(reply.substr(6, 6))};
}

}  // namespace pellowif::ic_cards
