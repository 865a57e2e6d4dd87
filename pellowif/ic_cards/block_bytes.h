// Numbers, BCD digits and check bytes inside card blocks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pellowif::ic_cards::block_bytes {

// `bytes.size()` bytes of `value`, most significant first.
void putBigEndian(std::span<std::uint8_t> bytes, std::uint64_t value);
std::uint64_t bigEndian(std::span<const std::uint8_t> bytes);
void putLittleEndian(std::span<std::uint8_t> bytes, std::uint64_t value);
std::uint64_t littleEndian(std::span<const std::uint8_t> bytes);

// The XOR of the bytes.
std::uint8_t xorOf(std::span<const std::uint8_t> bytes);

// Decimal digits (an even count) packed two to a byte; false when one is not a digit.
bool putBcd(std::span<std::uint8_t> bytes, std::string_view digits);
// The digits of BCD bytes; nothing when a nibble is above 9.
std::optional<std::string> bcdDigits(std::span<const std::uint8_t> bytes);

// Whether a text of 2-digit groups is a valid YY MM DD [hh [mm]]: year
// 1-99, month 1-12, day 1-31, hour 0-23, minute 0-59.
bool validDateDigits(std::string_view digits);

// A decimal number of at most 10 digits, nothing else.
std::optional<long long> decimalText(std::string_view text);

}  // namespace pellowif::ic_cards::block_bytes
