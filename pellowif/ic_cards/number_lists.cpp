/*
 * Converts number-list text to and from two binary forms. parseNumberList feeds both maskOf, a
 * 256-bit set, and groupBlockOf, an ordered 16-byte block. listOfMask and listOfGroupBlock write
 * these back as text, so a mask round trip sorts and merges runs ("5,1,2" gives "1-2,5"), while a
 * block round trip keeps the caller's order.
 */
#include "pellowif/ic_cards/number_lists.h"

namespace pellowif::ic_cards {

namespace {
constexpr int kHighest = 255;
constexpr int kNone = -1;
}  // namespace

std::vector<int> parseNumberList(std::string_view text) {
  std::vector<int> numbers;
  int number = kNone;
  int rangeStart = kNone;
  bool rangePending = false;
  // The terminating zero takes the last number like any other separator.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : '\0';
    if (c >= '0' && c <= '9') {
      number = (number == kNone ? 0 : number) * 10 + (c - '0');
      // The break drops the number being built along with the rest of the text; numbers already
      // taken stay.
      if (number > kHighest) break;
      continue;
    }
    if (c == '-' || c == '_') {
      // A leading "-" ends parsing, so "-3" gives no numbers.
      if (number == kNone) break;  // a range without a start
      rangeStart = number;
      rangePending = true;
      number = kNone;
      continue;
    }
    if (c == ' ' || c == '\t') {
      // Digits before a space are dropped: "1 2," gives only 2.
      number = kNone;
      continue;
    }
    if (number != kNone) {
      if (rangePending) {
        // A reversed range such as "5-3" adds nothing.
        for (int n = rangeStart; n <= number; ++n) numbers.push_back(n);
      } else {
        numbers.push_back(number);
      }
    }
    rangePending = false;
    number = kNone;
  }
  return numbers;
}

GroupMask maskOf(const std::vector<int>& numbers) {
  GroupMask mask{};
  for (int n : numbers) {
    // Numbers outside 0..255 are skipped; a repeated number sets the same bit again.
    if (n >= 0 && n <= kHighest) mask[static_cast<std::size_t>(n / 8)] |= static_cast<std::uint8_t>(1u << (n % 8));
  }
  return mask;
}

std::string listOfMask(const GroupMask& mask) {
  auto isSet = [&](int n) { return ((mask[static_cast<std::size_t>(n / 8)] >> (n % 8)) & 1) != 0; };
  std::string text;
  for (int n = 0; n <= kHighest; ++n) {
    if (!isSet(n)) continue;
    // The run extends over consecutive set bits, so bits 8..15 become "8-15".
    int last = n;
    while (last < kHighest && isSet(last + 1)) ++last;
    text += "," + std::to_string(n);
    if (last > n) text += "-" + std::to_string(last);
    n = last;
  }
  return text.empty() ? text : text.substr(1);
}

std::array<std::uint8_t, 16> groupBlockOf(const std::vector<int>& numbers) {
  std::array<std::uint8_t, 16> block{};
  std::size_t filled = 0;
  for (; filled < block.size() && filled < numbers.size(); ++filled) {
    block[filled] = static_cast<std::uint8_t>(numbers[filled]);
  }
  // An empty list leaves all 16 bytes 0, which reads back as "0".
  for (std::size_t i = filled; i < block.size() && filled > 0; ++i) block[i] = block[filled - 1];
  return block;
}

std::string listOfGroupBlock(const std::array<std::uint8_t, 16>& block) {
  std::string text;
  for (std::size_t i = 0; i < block.size(); ++i) {
    // A byte equal to the next is skipped, so the last byte of a run stands for the whole run.
    if (i + 1 < block.size() && block[i + 1] == block[i]) continue;
    if (!text.empty()) text += ",";
    text += std::to_string(block[i]);
  }
  return text;
}

}  // namespace pellowif::ic_cards
