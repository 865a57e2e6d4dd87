/*
 * Packs numbers, BCD digits and XOR check bytes into card block bytes and reads them back. Byte
 * order comes from the function, and width comes from the span the caller passes, so a subspan
 * chooses both the position and the size of a field. The date and decimal helpers check texts
 * before they are packed.
 */
#include "pellowif/ic_cards/block_bytes.h"

#include "pellowif/hex.h"

namespace pellowif::ic_cards::block_bytes {

// Fills from the last byte backwards and drops bits beyond the span: 0x12345 in 2 bytes gives 23
// 45.
void putBigEndian(std::span<std::uint8_t> bytes, std::uint64_t value) {
  for (std::size_t i = bytes.size(); i-- > 0;) {
    bytes[i] = static_cast<std::uint8_t>(value & 0xFF);
    value >>= 8;
  }
}

std::uint64_t bigEndian(std::span<const std::uint8_t> bytes) {
  std::uint64_t value = 0;
  // The first byte ends up most significant: 12 34 gives 0x1234.
  for (std::uint8_t b : bytes) value = (value << 8) | b;
  return value;
}

void putLittleEndian(std::span<std::uint8_t> bytes, std::uint64_t value) {
  for (auto& b : bytes) {
    b = static_cast<std::uint8_t>(value & 0xFF);
    value >>= 8;
  }
}

std::uint64_t littleEndian(std::span<const std::uint8_t> bytes) {
  std::uint64_t value = 0;
  // Starts from the last byte so that it ends up most significant: 34 12 gives 0x1234.
  for (std::size_t i = bytes.size(); i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

std::uint8_t xorOf(std::span<const std::uint8_t> bytes) {
  std::uint8_t x = 0;
  for (std::uint8_t b : bytes) x ^= b;
  return x;
}

bool putBcd(std::span<std::uint8_t> bytes, std::string_view digits) {
  if (digits.size() != 2 * bytes.size()) return false;
  if (!hex::allDecimal(digits)) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Each pair of characters becomes one byte, high nibble first: "42" gives 0x42.
    bytes[i] = static_cast<std::uint8_t>(((digits[2 * i] - '0') << 4) | (digits[2 * i + 1] - '0'));
  }
  return true;
}

std::optional<std::string> bcdDigits(std::span<const std::uint8_t> bytes) {
  std::string digits;
  for (std::uint8_t b : bytes) {
    if ((b >> 4) > 9 || (b & 15) > 9) return std::nullopt;
    digits += static_cast<char>('0' + (b >> 4));
    digits += static_cast<char>('0' + (b & 15));
  }
  return digits;
}

bool validDateDigits(std::string_view digits) {
  // Takes three to five 2-digit groups, and group g is checked against ranges[g]. "991231" passes,
  // while "991301" fails on month 13.
  if (digits.size() < 6 || digits.size() > 10 || digits.size() % 2 != 0) return false;
  if (!hex::allDecimal(digits)) return false;
  auto at = [&](std::size_t group) { return (digits[2 * group] - '0') * 10 + (digits[2 * group + 1] - '0'); };
  struct Range {
    int low, high;
  };
  constexpr Range ranges[] = {{1, 99}, {1, 12}, {1, 31}, {0, 23}, {0, 59}};
  for (std::size_t g = 0; g < digits.size() / 2; ++g) {
    if (at(g) < ranges[g].low || at(g) > ranges[g].high) return false;
  }
  return true;
}

std::optional<long long> decimalText(std::string_view text) {
  // Ten digits at most keep the value within long long, and an empty text is no number.
  if (text.empty() || text.size() > 10) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace pellowif::ic_cards::block_bytes
