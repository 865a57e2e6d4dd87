// Readings of the clock's replies to the settings reads. None of them
// throws; a reply that does not parse gives nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pellowif::settings::replies {

// "CM": pairs 1 and 2, pair 3 only when the reply is longer than 5
// characters, pair 4 when longer than 7; pairs not read are 0. Nothing for
// an odd length, a reply without pair 2 or a pair that is not hex.
std::optional<std::array<int, 4>> modeBytes(std::string_view reply);

// "CL": a = second character as hex + 1, b = first + 1.
std::optional<std::pair<int, int>> cardLength(std::string_view reply);

// "CNCP": the style value v as two hex digits of v mod 16 and two of v / 16.
std::optional<std::string> cardStyle(long long value);

// "CI07": the key's character code.
std::optional<int> keyboardKey(std::string_view reply);

// One bell item: four values.
using Bell = std::array<std::int32_t, 4>;
// The bells of one 16-byte EEPROM block: four entries of four bytes, up to
// the first that ends the block.
std::vector<Bell> bellsOf(std::span<const std::uint8_t, 16> block);

// One timed period: start hour and minute, end hour and minute (BCD).
using Period = std::array<std::uint8_t, 4>;
// The reply to "C03001300": 32 hex digits (blanks between the pairs
// allowed) of four periods; periods whose first byte is 0x25 or more are
// left out. Nothing for any other reply.
std::optional<std::vector<Period>> timedPeriods(std::string_view reply);
// "hhmm" of one half of a period.
std::string hourMinute(std::uint8_t hour, std::uint8_t minute);

// "CANEW" from a clock of model 547 with reader type 1: the letters coded
// in hex pairs, then the digits. Nothing when the counts do not fit.
std::optional<std::string> lastCardLettersAndDigits(std::string_view reply);

// "CNGB": the five fields of the state decoded. Nothing when a field does
// not parse.
std::optional<std::string> clockState(std::string_view reply);

// "CY2A": four 2-digit decimal numbers, the first the most significant byte.
std::optional<long long> fourDecimalBytes(std::string_view reply);

// "CNCK": the value's two parts "d,n" and the rest.
std::optional<std::string> configValue(std::string_view reply);

// Hex pairs back into their characters.
std::optional<std::string> charactersOf(std::string_view hexPairs);

}  // namespace pellowif::settings::replies
