// Hex and BCD digits as the clock protocol writes them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pellowif::hex {

// Two capital hex digits.
std::string byte(std::uint8_t value);
// `digits` lower-case hex digits of `value`, or nothing when it does not fit.
std::optional<std::string> lower(long long value, int digits);
// `digits` capital hex digits of `value`, or nothing when it does not fit.
std::optional<std::string> upper(long long value, int digits);
// `digits` decimal digits of `value`, or nothing when it does not fit.
std::optional<std::string> decimal(long long value, int digits);

std::optional<std::uint8_t> parseByte(std::string_view pair);
// The bytes of a text of hex pairs; nothing for an odd length or a non-hex digit.
std::optional<std::vector<std::uint8_t>> parseBytes(std::string_view text);
// A whole text as one hexadecimal number; nothing when it is not one.
std::optional<long long> parseNumber(std::string_view text);
// A whole text as one decimal number.
std::optional<long long> parseDecimal(std::string_view text);

std::string ofBytes(std::span<const std::uint8_t> bytes);
// The characters of a text as hex pairs, byte by byte.
std::string ofText(std::string_view bytes);

// The value of one hex digit, -1 for any other character.
int digit(char c);
// Whether every character is a decimal digit (or a hex digit); true for "".
bool allDecimal(std::string_view text);
bool allHex(std::string_view text);

}  // namespace pellowif::hex
