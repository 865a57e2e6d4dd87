// The consumption terminal's stored values and the group lists.
//
// "CU" family: bare, clears the money sum; + one hex digit, price 0..15
// (+ 5 digits sets it); + a letter G..Z, a value stored under that letter
// (+ digits sets it). Reads answer in decimal.
#include <cstdio>

#include "sim/clock/addressing.h"
#include "sim/clock/clock_memory.h"
#include "sim/clock/ic_cards/ic_card_handlers.h"
#include "sim/clock/wire.h"

namespace velsim::clocks::ic_card_handlers {

namespace {

// A price write needs exactly five digits: "CU11234" gives index 1 and the four digits "1234", so
// it is refused.
constexpr std::size_t kPriceDigits = 5;
constexpr unsigned kHighestPrice = 65535;
// Stored values take one to ten decimal digits, and more digits are refused before any parse.
constexpr std::size_t kMostValueDigits = 10;
// "CIA" accepts 00..10 in hex, so "CIA11" (17) answers "ERROR".
constexpr unsigned kHighestStation = 16;
// The group-check mask: 32 bytes of EEPROM from here, mask byte i at +i.
constexpr std::uint32_t kGroupMaskAddress = 0x0140;
// Each "CIB" frame carries one half of the 32 mask bytes.
constexpr std::size_t kHalfMaskBytes = 16;

// Only uppercase counts, so "CUa" matches neither test and answers "ERROR"; A..F go to prices and
// are never value letters.
bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }
bool is_value_letter(char c) { return c >= 'G' && c <= 'Z'; }

// A bare index reads the price back in decimal. A write must be five digits and at most 65535:
// "CU170000" is index 1 with 70000, so it is refused.
void price(CommandCall& call, unsigned index, std::string_view digits) {
  auto& prices = call.state.ic_cards.prices;
  if (digits.empty()) return call.reply.text(std::to_string(prices[index]));
  const auto value = digits.size() == kPriceDigits ? decimal_value(digits) : std::nullopt;
  if (!value || *value > kHighestPrice) return call.reply.text(wire::kError);
  prices[index] = static_cast<unsigned>(*value);
  call.reply.text(wire::kOk);
}

// A read of a letter never written answers "0"; find is used so that the read does not insert the
// letter. A write such as "CUJ007" stores 7, and "CUJ" then answers "7".
void stored_value(CommandCall& call, char letter, std::string_view digits) {
  auto& values = call.state.ic_cards.values;
  if (digits.empty()) {
    const auto found = values.find(letter);
    return call.reply.text(std::to_string(found != values.end() ? found->second : 0));
  }
  const auto value = digits.size() <= kMostValueDigits ? decimal_value(digits) : std::nullopt;
  if (!value) return call.reply.text(wire::kError);
  values[letter] = *value;
  call.reply.text(wire::kOk);
}

}  // namespace

// The first character picks the branch. The dereference of hex_value is sound only because
// is_hex_digit has already accepted that character.
void consumption_value(CommandCall& call) {
  const auto args = call.args;
  if (args.empty()) {
    call.state.money_sum = 0;
    return call.reply.text(wire::kOk);
  }
  const char head = args.front();
  if (is_hex_digit(head)) return price(call, *hex_value(args.substr(0, 1)), args.substr(1));
  if (is_value_letter(head)) return stored_value(call, head, args.substr(1));
  call.reply.text(wire::kError);
}

// The text is stored and echoed unchecked: "CIU12,30" reads back "12,30".
void zone_money(CommandCall& call) {
  if (call.args.empty()) return call.reply.text(call.state.ic_cards.zone_money);
  call.state.ic_cards.zone_money = std::string(call.args);
  call.reply.text(wire::kOk);
}

// A read answers two uppercase hex digits ("10" for 16). A write needs exactly two hex digits.
void group_station(CommandCall& call) {
  auto& station = call.state.ic_cards.group_station;
  if (call.args.empty()) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X", station);
    return call.reply.text(digits);
  }
  const auto value = call.args.size() == 2 ? hex_value(call.args) : std::nullopt;
  if (!value || *value > kHighestStation) return call.reply.text(wire::kError);
  station = *value;
  call.reply.text(wire::kOk);
}

// "CIB0" + mask bytes 15 down to 0, "CIB1" + bytes 31 down to 16, in hex.
void group_checks(CommandCall& call) {
  const auto args = call.args;
  // The frame must be one half digit, '0' or '1', followed by 32 hex digits.
  if (args.size() != 1 + 2 * kHalfMaskBytes || (args[0] != '0' && args[0] != '1')) {
    return call.reply.text(wire::kError);
  }
  const std::size_t first = args[0] == '0' ? 0 : kHalfMaskBytes;
  std::array<std::uint8_t, kHalfMaskBytes> half{};
  // Pairs arrive highest byte first, so pair k lands at index 15-k. In "CIB0" + 30 zeros + "3A"
  // the last pair goes to byte 0 at 0x0140, while "CIB180" puts 0x80 at 0x0140+16+15 = 0x015F.
  for (std::size_t k = 0; k < kHalfMaskBytes; ++k) {
    const auto b = hex_value(args.substr(1 + 2 * k, 2));
    // A bad pair refuses the whole frame before any byte is written, so EEPROM never holds half a
    // frame.
    if (!b) return call.reply.text(wire::kError);
    half[kHalfMaskBytes - 1 - k] = static_cast<std::uint8_t>(*b);
  }
  for (std::size_t i = 0; i < kHalfMaskBytes; ++i) {
    memory::write_byte(call.state.memory, MemoryKind::Eeprom,
                       kGroupMaskAddress + static_cast<std::uint32_t>(first + i), half[i]);
  }
  call.reply.text(wire::kOk);
}

}  // namespace velsim::clocks::ic_card_handlers
