// Code bytes of the record stream: every nibble travels as an extended
// Hamming (8,4) code word, so one flipped bit is corrected and two are
// seen; a data byte is two code bytes, high nibble first.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pellowif::code_pair {

std::uint8_t encodeNibble(std::uint8_t nibble);

// The nibble of a code byte (corrected when one bit flipped); nothing when
// two bits flipped.
std::optional<std::uint8_t> decodeNibble(std::uint8_t code);

// Data bytes of code pairs; nothing when any code byte is rejected. An odd
// last code byte is ignored.
std::optional<std::vector<std::uint8_t>> decode(std::span<const std::uint8_t> codes);

std::vector<std::uint8_t> encode(std::span<const std::uint8_t> data);

}  // namespace pellowif::code_pair
