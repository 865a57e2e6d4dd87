// The forms in which a panel call takes its arguments. Each parser reads
// only the characters its form names (stopping at the first one that does
// not fit, so a short text is never read past its end) and gives the bytes
// to send, or nothing when the text is refused. A null pointer is refused.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace acpanel::forms {

// `count` decimal digits; their value.
std::optional<unsigned> decimal(const char* text, int count);

// `count` decimal digits whose value is at most `max`.
std::optional<unsigned> decimalAtMost(const char* text, int count, unsigned max);

// One hexadecimal digit (either case); its value.
std::optional<std::uint8_t> hexDigit(char c);

// Byte number: 3 decimal digits, at most 255.
std::optional<std::uint8_t> byteNumber(const char* text);

// Card text: site (3 digits, at most 255) and card number (5 digits, at most
// 65535): site, card high byte, card low byte.
std::optional<std::array<std::uint8_t, 3>> card(const char* text);

// Flag character "0" or "1": the character itself.
std::optional<std::uint8_t> flag(const char* text);

// Flag character as a bit: 0 or 1.
std::optional<std::uint8_t> flagBit(const char* text);

// BCD pair: 2 decimal digits read as hexadecimal.
std::optional<std::uint8_t> bcdPair(const char* text);

// BCD pair whose decimal value lies in [min, max].
std::optional<std::uint8_t> bcdPairWithin(const char* text, unsigned min, unsigned max);

// Hex pair: 2 hexadecimal digits.
std::optional<std::uint8_t> hexPair(const char* text);

// PIN text: 4 characters, each a decimal digit or "F"/"f": 2 bytes.
std::optional<std::array<std::uint8_t, 2>> pin(const char* text);

// Period text HHMMHHMM: 4 BCD bytes, hours at most 23, minutes at most 59;
// the empty period (all zero) is sent as 0xAA 0xAA 0xAA 0xAA.
std::optional<std::array<std::uint8_t, 4>> period(const char* text);

// Day code "SUN".."SAT", "HOL" in any case: 0..7.
std::optional<std::uint8_t> dayCode(const char* text);

// Word: 5 decimal digits at most 65535, high byte first.
std::optional<std::array<std::uint8_t, 2>> word(const char* text);

// 4 decimal digits as two BCD bytes, each pair at most `max`.
std::optional<std::array<std::uint8_t, 2>> bcdPairs(const char* text, unsigned max);

// Date text YYMMDD: BCD year, month 1-12, day 1-31.
std::optional<std::array<std::uint8_t, 3>> bcdDate(const char* text);

// Holiday text MMDD: BCD month and a day within the month.
std::optional<std::array<std::uint8_t, 2>> holiday(const char* text);

// Holiday text YYMMDD packed into two bytes: year x 2 + month / 8, then
// (month x 32 + day) modulo 256.
std::optional<std::array<std::uint8_t, 2>> packedHoliday(const char* text);

// Time zone: one hex digit, 1 to 11.
std::optional<std::uint8_t> zoneNumber(const char* text);

// Day of a time zone: a day code, or else the number 1 to 32 given by the
// leading decimal digits among the first two characters.
std::optional<std::uint8_t> zoneDay(const char* text);

// Time zone mode letter: "K" 0, "A" 1, "R" 2, "D" 3, "E" 4.
std::optional<std::uint8_t> zoneMode(const char* text);

// Card class: one hex digit, 0 to 13.
std::optional<std::uint8_t> cardClass(const char* text);

// Key text: 12 hex digits, 6 bytes.
std::optional<std::array<std::uint8_t, 6>> key(const char* text);

// Key letter "A", "a", "B" or "b": the character.
std::optional<std::uint8_t> keyLetter(const char* text);

// The length of a month (February 29).
unsigned daysInMonth(unsigned month);

}  // namespace acpanel::forms
