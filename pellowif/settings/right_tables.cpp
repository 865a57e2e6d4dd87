/*
 * Builds the "CN" right-table, delete and clock-state commands from text. For set, split cuts the
 * text at commas and joined appends the first field unchanged. joined then passes each later field
 * through the type's encoder, keep12, keep8, groupField or unchanged, and refuses the whole
 * command if any of them fails. numberMask turns a run of two-digit numbers into a bit mask, used
 * by the encoders and by the clock state command.
 */
#include "pellowif/settings/right_tables.h"

#include <cstdio>
#include <vector>

#include "pellowif/exchange.h"
#include "pellowif/hex.h"

namespace pellowif::settings::right_tables {

namespace {

constexpr int kRightNumbers = 16;  // rights of a table entry
constexpr int kStateBits = 32;
constexpr std::size_t kLongestStateText = 64;
constexpr int kLastStateKind = 2;
// Set text for type 0 shorter than this is refused.
constexpr std::size_t kShortestFirstTable = 25;

// The table letters "C" to "J" of the day tables "0" to "7".
std::optional<char> dayLetter(char digit) {
  // For example, '0' gives 'C' and '7' gives 'J'.
  if (digit < '0' || digit > '7') return std::nullopt;
  return static_cast<char>('C' + (digit - '0'));
}

std::vector<std::string_view> split(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const auto comma = text.find(',', start);
    // The result always has at least one field: empty text gives one empty field, and "a,,b" keeps
    // an empty middle field.
    fields.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// For example, "0103" sets bits 0 and 2, giving 5, written as "0005".
std::optional<std::string> maskText(std::string_view numbers) {
  const auto mask = numberMask(numbers, kRightNumbers);
  if (!mask) return std::nullopt;
  return hex::upper(static_cast<long long>(*mask), 4);
}

// A later field: its first `keep` characters, then the mask of the rest.
std::optional<std::string> keptAndMask(std::string_view field, std::size_t keep) {
  if (field.size() < keep) return std::nullopt;
  const auto mask = maskText(field.substr(keep));
  if (!mask) return std::nullopt;
  return std::string(field.substr(0, keep)) + *mask;
}

// Type 3: 12 characters; one hex pair of (the 13th character's digit - 2)
// + 8 x (the number in characters 14-15); the mask of the numbers after.
std::optional<std::string> groupField(std::string_view field) {
  constexpr std::size_t kKeep = 12;
  constexpr int kDigitBase = 2;
  constexpr int kLowValues = 8;
  constexpr long long kLargestNumber = 31;
  // For example, "ABCDEFGHIJKL" + "3" + "05" + "0102" gives pair (3 - 2) + 8 × 5 = 41, written
  // "29", and mask "0003", so "ABCDEFGHIJKL290003". Digits 2 to 9 and numbers up to 31 keep the
  // pair within 255.
  if (field.size() < kKeep + 3) return std::nullopt;
  const char digit = field[kKeep];
  const auto number = hex::parseDecimal(field.substr(kKeep + 1, 2));
  if (digit < '0' + kDigitBase || digit > '0' + kDigitBase + kLowValues - 1 || !number || *number > kLargestNumber) {
    return std::nullopt;
  }
  const auto mask = maskText(field.substr(kKeep + 3));
  if (!mask) return std::nullopt;
  const long long pair = (digit - '0' - kDigitBase) + kLowValues * *number;
  return std::string(field.substr(0, kKeep)) + *hex::upper(pair, 2) + *mask;
}

std::optional<std::string> joined(std::string head, std::string_view text,
                                  std::optional<std::string> (*later)(std::string_view)) {
  const auto fields = split(text);
  // The first field is appended without checking.
  head += fields.front();
  for (std::size_t i = 1; i < fields.size(); ++i) {
    const auto field = later(fields[i]);
    if (!field) return std::nullopt;
    head += *field;
  }
  return head;
}

std::optional<std::string> keep12(std::string_view f) { return keptAndMask(f, 12); }
std::optional<std::string> keep8(std::string_view f) { return keptAndMask(f, 8); }
std::optional<std::string> unchanged(std::string_view f) { return std::string(f); }

}  // namespace

std::optional<unsigned long> numberMask(std::string_view numbers, int max) {
  // Odd length is refused. Empty text gives mask 0. A repeated number sets the same bit again, and
  // numbers outside 1..max are refused.
  if (numbers.size() % 2 != 0) return std::nullopt;
  unsigned long mask = 0;
  for (std::size_t at = 0; at < numbers.size(); at += 2) {
    const auto n = hex::parseDecimal(numbers.substr(at, 2));
    if (!n || *n < 1 || *n > max) return std::nullopt;
    mask |= 1UL << (*n - 1);
  }
  return mask;
}

std::optional<std::string> setCommand(int type, std::string_view text) {
  // Empty text is refused for every type.
  if (text.empty()) return std::nullopt;
  switch (type) {
    case 0:
      if (text.size() < kShortestFirstTable) return std::nullopt;
      return joined("CNEAA", text, keep12);
    case 1:
      return joined("CNEAB", text, keep12);
    case 2: {
      const auto letter = dayLetter(text.front());
      if (!letter) return std::nullopt;
      // The first character chooses the day table, and the rest is joined with the 8-character
      // encoder.
      return joined(std::string("CNEA") + *letter, text.substr(1), keep8);
    }
    case 3:
      return joined("CNEAK", text, groupField);
    case 4:
      return joined("CNEAL", text, unchanged);
    default:
      return std::nullopt;
  }
}

std::optional<std::string> readCommand(int type, std::string_view text) {
  switch (type) {
    case 0: return "CNEBA" + std::string(text);
    case 1: return "CNEBB" + std::string(text);
    case 2: {
      if (text.size() < 2) return std::nullopt;
      const auto letter = dayLetter(text[0]);
      if (!letter) return std::nullopt;
      // Only the day digit and one following character are used. Later characters are ignored.
      return std::string("CNEB") + *letter + text[1];
    }
    case 3: return "CNEBK" + std::string(text);
    case 4: return "CNEBL" + std::string(text);
    default: return std::nullopt;
  }
}

std::optional<std::string> deleteCommand(int type, std::string_view text) {
  // Types 0..7 the day tables "C".."J", then "A", "B", "K" and "L".
  static constexpr std::string_view kLetters = "CDEFGHIJABKL";
  // Types outside 0..11 are refused.
  if (type < 0 || type >= static_cast<int>(kLetters.size())) return std::nullopt;
  return std::string("CNEC") + kLetters[static_cast<std::size_t>(type)] + std::string(text);
}

std::optional<std::string> stateCommand(int id, int kind, std::string_view text) {
  // Kind must be 0..2, and the text 1..64 characters, which is at most 32 numbers.
  if (kind < 0 || kind > kLastStateKind || text.empty() || text.size() > kLongestStateText) return std::nullopt;
  const auto mask = numberMask(text, kStateBits);
  const auto four = exchange::checkedId(id);
  if (!mask || !four) return std::nullopt;
  char digits[16];
  // The mask is written in uppercase hex without leading zeros. For example, "0132" sets bits 0
  // and 31, giving "80000001". At most eight digits and the terminator fit the 16-byte buffer.
  std::snprintf(digits, sizeof digits, "%lX", *mask);
  return "CNGC" + std::to_string(kind) + *four + digits;
}

}  // namespace pellowif::settings::right_tables
