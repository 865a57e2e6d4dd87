/*
 * Converts between numbers or bytes and the hex and decimal digit texts the clock protocol uses.
 * Formatting goes through fixed, which refuses a value wider than the asked-for width. Parsing
 * goes through digit, which maps one character to its value or -1, and parseIn and parseBytes
 * build on it. Byte texts always use capital letters, while lower and upper choose the case of
 * number texts.
 */
#include "pellowif/hex.h"

#include <algorithm>
#include <cstdio>

namespace pellowif::hex {

int digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

namespace {

// Zero-pads value to exactly `digits` characters, because the '*' precision takes `digits` as the
// minimum digit count. limit is base to the power digits: 2 hex digits give 256, so 255 yields
// "ff" and 256 nothing. The 15-digit cap keeps limit within long long.
std::optional<std::string> fixed(long long value, int digits, const char* format, int base) {
  if (value < 0 || digits < 1 || digits > 15) return std::nullopt;
  long long limit = 1;
  for (int i = 0; i < digits; ++i) limit *= base;
  if (value >= limit) return std::nullopt;
  char text[32];
  std::snprintf(text, sizeof text, format, digits, value);
  return std::string(text);
}

// Accumulates digits most significant first, and 15 characters at most keep the value within long
// long even in base 16. A digit valid in hex but not below base, such as 'a' in base 10, rejects
// the whole text.
std::optional<long long> parseIn(std::string_view text, int base) {
  if (text.empty() || text.size() > 15) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    const int d = digit(c);
    if (d < 0 || d >= base) return std::nullopt;
    value = value * base + d;
  }
  return value;
}

}  // namespace

std::string byte(std::uint8_t value) {
  static const char digits[] = "0123456789ABCDEF";
  // The high nibble picks the first character: 0x3C gives "3C".
  return {digits[value >> 4], digits[value & 15]};
}

std::optional<std::string> lower(long long value, int digits) { return fixed(value, digits, "%.*llx", 16); }
std::optional<std::string> upper(long long value, int digits) { return fixed(value, digits, "%.*llX", 16); }
std::optional<std::string> decimal(long long value, int digits) { return fixed(value, digits, "%.*lld", 10); }

std::optional<std::uint8_t> parseByte(std::string_view pair) {
  if (pair.size() != 2) return std::nullopt;
  const int high = digit(pair[0]);
  const int low = digit(pair[1]);
  if (high < 0 || low < 0) return std::nullopt;
  // Either case is accepted: "a5" and "A5" both give 165.
  return static_cast<std::uint8_t>(high * 16 + low);
}

std::optional<std::vector<std::uint8_t>> parseBytes(std::string_view text) {
  // An empty text gives an empty vector, not nothing.
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const auto b = parseByte(text.substr(i, 2));
    if (!b) return std::nullopt;
    bytes.push_back(*b);
  }
  return bytes;
}

std::optional<long long> parseNumber(std::string_view text) { return parseIn(text, 16); }

bool allDecimal(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool allHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return digit(c) >= 0; });
}
std::optional<long long> parseDecimal(std::string_view text) { return parseIn(text, 10); }

std::string ofBytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) text += byte(b);
  return text;
}

std::string ofText(std::string_view bytes) {
  // The characters are read as unsigned bytes, so a char above 127 prints as its byte value, e.g.
  // 0xE9 as "E9".
  return ofBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace pellowif::hex
