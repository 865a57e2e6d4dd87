/*
 * Turns a card number given as text into the 16-hex-digit text of an 8-byte card field, in one of
 * several layouts. The encoders build the field bytes in a Field with b0 lowest, and textOf prints
 * them b7 first. raw pads and upper-cases text that is already hex. Each encoder returns nothing
 * for input it cannot encode. byStyle chooses the encoder from the style's low nibble and the
 * reader context, and returns the card unchanged for styles it does not encode.
 */
#include "pellowif/card_encoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "pellowif/hex.h"

namespace pellowif::card_encoding {

namespace {

using Field = std::array<std::uint8_t, 8>;

bool allOf(const std::string& text, int (*test)(int)) {
  return std::all_of(text.begin(), text.end(), [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

std::string textOf(const Field& f) {
  std::string text;
  // b7 is printed first, so f[0] = 0x01 with every other byte zero gives "0000000000000001".
  for (int i = 7; i >= 0; --i) text += hex::byte(f[static_cast<std::size_t>(i)]);
  return text;
}

// A decimal number of at most `limit`.
std::optional<unsigned> decimalUpTo(const std::string& text, unsigned limit) {
  // Only one to seven plain digits are accepted before the value is compared to `limit`.
  if (text.empty() || text.size() > 7 || !allOf(text, ::isdigit)) return std::nullopt;
  const auto value = hex::parseDecimal(text);
  if (!value || *value > limit) return std::nullopt;
  return static_cast<unsigned>(*value);
}

bool apply(Field& f, const ByteSetting& setting, int lowest, int highest) {
  // A negative position means there is no byte to set.
  if (setting.position < 0) return true;
  if (setting.position < lowest || setting.position > highest || setting.value < 0 || setting.value > 255) return false;
  f[static_cast<std::size_t>(setting.position)] = static_cast<std::uint8_t>(setting.value);
  return true;
}

}  // namespace

std::optional<std::string> raw(const std::string& card) {
  if (card.empty() || card.size() > 16 || !allOf(card, ::isxdigit)) return std::nullopt;
  // The card is left-padded to 16 digits, so "1a2" becomes "00000000000001A2".
  std::string text = std::string(16 - card.size(), '0') + card;
  std::transform(text.begin(), text.end(), text.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::optional<std::string> site(const std::string& card, const std::optional<std::string>& siteCode) {
  if (card.empty() || card.size() > 10 || !allOf(card, ::isdigit)) return std::nullopt;
  const std::string code = siteCode.value_or("");
  if (code.size() > 6 || !allOf(code, ::isxdigit)) return std::nullopt;
  // "%6s%10s": the site right-aligned in six places shown as F, the card
  // right-aligned in ten shown as 0; a leading FF is the marker EF.
  std::string text = std::string(6 - code.size(), 'F') + code + std::string(10 - card.size(), '0') + card;
  if (text.starts_with("FF")) text.replace(0, 2, "EF");
  return raw(text);
}

std::optional<std::string> numeric756(const std::string& card, int extra) {
  const auto number = decimalUpTo(card, 0xFFFFF);
  if (!number || extra < 0 || extra > 0xFFFF) return std::nullopt;
  // Bits 21 and 22 are set above the 20-bit number, so 5 becomes 0x600005, stored as bytes 05 00
  // 60. The extra value fills b3 and b4.
  const unsigned value = *number | (1U << 21) | (1U << 22);
  Field f{};
  f[0] = static_cast<std::uint8_t>(value);
  f[1] = static_cast<std::uint8_t>(value >> 8);
  f[2] = static_cast<std::uint8_t>(value >> 16);
  f[3] = static_cast<std::uint8_t>(extra);
  f[4] = static_cast<std::uint8_t>(extra >> 8);
  return textOf(f);
}

std::optional<std::string> numeric435(const std::string& card, ByteSetting setting) {
  const auto number = decimalUpTo(card, 0xFFFFF);
  if (!number) return std::nullopt;
  // Bit 23 is set, so 5 becomes 0x800005. One byte setting may then be placed in b3 to b6.
  const unsigned value = *number | (1U << 23);
  Field f{};
  f[0] = static_cast<std::uint8_t>(value);
  f[1] = static_cast<std::uint8_t>(value >> 8);
  f[2] = static_cast<std::uint8_t>(value >> 16);
  if (!apply(f, setting, 3, 6)) return std::nullopt;
  return textOf(f);
}

std::optional<std::string> packed735(const std::string& card, int extraDigit, ByteSetting setting) {
  // A card of exactly 16 hex digits is taken as raw.
  if (card.size() == 16 && allOf(card, ::isxdigit)) return raw(card);
  if (card.empty() || card.size() > 14) return std::nullopt;
  // The leading letters form the prefix. Everything from the first non-letter on must be digits.
  const auto firstDigit = std::find_if(card.begin(), card.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) == 0; });
  const std::string letters(card.begin(), firstDigit);
  const std::string digits(firstDigit, card.end());
  if (!allOf(digits, ::isdigit)) return std::nullopt;
  const std::size_t digitBytes = (digits.size() + 1) / 2;
  // The letters plus the packed digit bytes must fit into b0 to b6.
  if (letters.size() + digitBytes > 7) return std::nullopt;
  Field f{};
  // Digits as BCD from b0, the last digit lowest; an odd count leaves the
  // high nibble of its last byte to the extra digit.
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const auto digit = static_cast<std::uint8_t>(digits[digits.size() - 1 - i] - '0');
    f[i / 2] |= static_cast<std::uint8_t>(i % 2 == 0 ? digit : digit << 4);
  }
  if (digits.size() % 2 == 1) f[digitBytes - 1] |= static_cast<std::uint8_t>((extraDigit & 0x0F) << 4);
  // Letters after the digits, the first letter highest.
  for (std::size_t j = 0; j < letters.size(); ++j) {
    f[digitBytes + letters.size() - 1 - j] = static_cast<std::uint8_t>(letters[j]);
  }
  // b7 holds the letter count in its high nibble and the digit count in its low nibble. "AB123"
  // with extra digit 0 gives b0..b7 = 23 01 42 41 00 00 00 23, printed as "2300000041420123".
  f[7] = static_cast<std::uint8_t>(16 * letters.size() + digits.size());
  if (!apply(f, setting, 0, 6)) return std::nullopt;
  return textOf(f);
}

std::optional<std::string> byStyle(int style, const std::string& card, const std::optional<std::string>& siteCode,
                                   int extra, const Context& context) {
  // An empty site code counts as no site code.
  const bool hasSite = siteCode.has_value() && !siteCode->empty();
  switch (style & 0x0F) {
    case 2:
      return packed735(card, extra);
    case 3:
      return numeric756(card, extra);
    case 4:
      // Style 4 with no site code returns the card text unchanged and unchecked.
      return hasSite ? site(card, siteCode) : card;
    case 0:
      // Style 0 follows the reader: reader type 0 behaves like style 4, version orders below 2
      // pass the card through, and all others pack it.
      if (context.readerType == 0) return hasSite ? site(card, siteCode) : card;
      if (context.versionOrder < 2) return card;
      return packed735(card, extra);
    default:
      return card;
  }
}

}  // namespace pellowif::card_encoding
