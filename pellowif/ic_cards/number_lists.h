// Lists of numbers 0..255 as callers write them ("1,3-5") and as the
// library writes them back: the group-check mask of 256 bits and the
// group block of up to 16 numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pellowif::ic_cards {

using GroupMask = std::array<std::uint8_t, 32>;

// The numbers of a list in order, ranges expanded. Digits make a number;
// "-" or "_" starts a range; a space or tab drops the number before it;
// any other character (and the end) takes the number or completes the
// range. A number above 255 ends the parsing.
std::vector<int> parseNumberList(std::string_view text);

// Bit n mod 8 of byte n / 8 for every number n.
GroupMask maskOf(const std::vector<int>& numbers);
// The set bits as single numbers and ranges "a-b", ascending, comma-separated.
std::string listOfMask(const GroupMask& mask);

// Up to 16 numbers in order; the rest of the block repeats the last one.
std::array<std::uint8_t, 16> groupBlockOf(const std::vector<int>& numbers);
// The bytes in decimal, comma-separated, a byte left out when the next equals it.
std::string listOfGroupBlock(const std::array<std::uint8_t, 16>& block);

}  // namespace pellowif::ic_cards
