/*
 * Converts the nine-field card-information text to two 16-byte blocks and back. cardInfoBlocks
 * checks every field against the width it is stored in before packing. cardInfoText reads each
 * field back from the same offsets. The second block holds the little-endian number, the
 * ten-character name split between offsets 8..15 and 4..5, and two single-byte values. The first
 * block holds one byte value, the five text5 bytes reversed, three big-endian numbers and an XOR
 * check byte at 15.
 */
#include "pellowif/ic_cards/card_info.h"

#include <algorithm>
#include <vector>

#include "pellowif/hex.h"
#include "pellowif/ic_cards/block_bytes.h"

namespace pellowif::ic_cards {

namespace {

using namespace block_bytes;

constexpr std::size_t kFields = 9;
constexpr std::size_t kNameLength = 10;
constexpr std::size_t kText5Digits = 10;

// Empty fields are kept: "a,,b" gives three fields, and a text with no comma gives one.
std::vector<std::string_view> split(std::string_view text) {
  std::vector<std::string_view> fields;
  while (true) {
    const auto comma = text.find(',');
    fields.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    text.remove_prefix(comma + 1);
  }
}

// decimalText allows at most 10 digits, and highest then caps the value to the bytes it is stored
// in.
std::optional<long long> upTo(std::string_view text, long long highest) {
  const auto value = decimalText(text);
  if (!value || *value > highest) return std::nullopt;
  return value;
}

}  // namespace

std::optional<CardInfoBlocks> cardInfoBlocks(std::string_view text) {
  const auto fields = split(text);
  if (fields.size() != kFields) return std::nullopt;
  const auto number = upTo(fields[0], 0xFFFFFFFFLL);
  const auto v2 = upTo(fields[2], 0xFF);
  const auto v3 = upTo(fields[3], 0xFF);
  const auto v4 = upTo(fields[4], 0xFF);
  const auto v6 = upTo(fields[6], 0xFFFF);
  const auto v7 = upTo(fields[7], 0xFFFFFF);
  const auto v8 = upTo(fields[8], 0xFFFFFF);
  // text5 must be exactly ten hex digits, which make five bytes.
  const auto text5 = fields[5].size() == kText5Digits ? hex::parseBytes(fields[5]) : std::nullopt;
  if (!number || !v2 || !v3 || !v4 || !v6 || !v7 || !v8 || !text5) return std::nullopt;

  // A name is cut to ten characters or padded with spaces, so name[8] and name[9] always exist.
  std::string name(fields[1].substr(0, kNameLength));
  name.resize(kNameLength, ' ');

  CardInfoBlocks blocks{};
  Block& second = blocks.second;
  putLittleEndian(std::span(second).subspan(0, 4), static_cast<std::uint64_t>(*number));
  second[4] = static_cast<std::uint8_t>(name[8]);
  second[5] = static_cast<std::uint8_t>(name[9]);
  // v3 and v2 are stored swapped, v3 at byte 6 and v2 at byte 7, and cardInfoText reads them back
  // the same way.
  second[6] = static_cast<std::uint8_t>(*v3);
  second[7] = static_cast<std::uint8_t>(*v2);
  std::copy(name.begin(), name.begin() + 8, second.begin() + 8);

  Block& first = blocks.first;
  first[0] = static_cast<std::uint8_t>(*v4);
  std::reverse_copy(text5->begin(), text5->end(), first.begin() + 1);
  putBigEndian(std::span(first).subspan(6, 2), static_cast<std::uint64_t>(*v6));
  putBigEndian(std::span(first).subspan(8, 3), static_cast<std::uint64_t>(*v7));
  putBigEndian(std::span(first).subspan(11, 3), static_cast<std::uint64_t>(*v8));
  // Byte 14 is zeroed first so that the check byte covers bytes 0..14: if only bytes 01 and 02 are
  // set, byte 15 is 03.
  first[14] = 0;
  first[15] = xorOf(std::span(first).first(15));
  return blocks;
}

std::string cardInfoText(const CardInfoBlocks& blocks) {
  const Block& first = blocks.first;
  const Block& second = blocks.second;
  std::string name;
  for (std::size_t i = 8; i < 16; ++i) {
    // Zero bytes are skipped but space padding is kept, so a short name comes back with its
    // trailing spaces.
    if (second[i] != 0) name += static_cast<char>(second[i]);
  }
  for (std::size_t i = 4; i < 6; ++i) {
    if (second[i] != 0) name += static_cast<char>(second[i]);
  }
  std::array<std::uint8_t, 5> text5{};
  std::reverse_copy(first.begin() + 1, first.begin() + 6, text5.begin());
  // Fields come out in input order, and text5 is reversed back to its written order and printed as
  // capital hex.
  return std::to_string(littleEndian(std::span(second).subspan(0, 4))) + "," + name + "," +
         std::to_string(second[7]) + "," + std::to_string(second[6]) + "," + std::to_string(first[0]) + "," +
         hex::ofBytes(text5) + "," + std::to_string(bigEndian(std::span(first).subspan(6, 2))) + "," +
         std::to_string(bigEndian(std::span(first).subspan(8, 3))) + "," +
         std::to_string(bigEndian(std::span(first).subspan(11, 3)));
}

}  // namespace pellowif::ic_cards
