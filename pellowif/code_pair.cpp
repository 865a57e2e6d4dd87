/*
 * Hamming-codes each four-bit nibble into a byte: data in bits 0–3, three check bits in bits 4–6,
 * and whole-byte parity in bit 7. Decoding corrects any single flipped bit and rejects a detected
 * double error. encode splits each data byte into a high code and then a low code, and decode
 * rebuilds bytes from those pairs.
 */
#include "pellowif/code_pair.h"

#include <bit>

namespace pellowif::code_pair {

namespace {

int parity(unsigned value) { return std::popcount(value) & 1; }

// The bit to flip back for each syndrome.
constexpr std::uint8_t kCorrection[8] = {0x00, 0x40, 0x20, 0x08, 0x10, 0x04, 0x02, 0x01};

}  // namespace

// Example: nibble 0x5 gives check bits 0, 1, 0 (code 0x25); that has three set bits, so parity
// sets bit 7 and the result is 0xA5.
std::uint8_t encodeNibble(std::uint8_t nibble) {
  const unsigned d = nibble & 0x0F;
  auto dataBit = [d](int n) { return (d >> n) & 1U; };
  unsigned code = d;
  code |= (dataBit(0) ^ dataBit(1) ^ dataBit(2)) << 4;
  code |= (dataBit(0) ^ dataBit(1) ^ dataBit(3)) << 5;
  code |= (dataBit(0) ^ dataBit(2) ^ dataBit(3)) << 6;
  code |= static_cast<unsigned>(parity(code)) << 7;
  return static_cast<std::uint8_t>(code);
}

std::optional<std::uint8_t> decodeNibble(std::uint8_t code) {
  // Each mask covers one check bit and the data bits it protects, so an intact code gives syndrome
  // 0.
  const int syndrome = parity(code & 0x4DU) + 2 * parity(code & 0x2BU) + 4 * parity(code & 0x17U);
  const bool wholeOdd = parity(code) != 0;
  if (!wholeOdd) {
    // An even byte with a nonzero syndrome means two bits flipped, which cannot be corrected.
    if (syndrome != 0) return std::nullopt;
    return static_cast<std::uint8_t>(code & 0x0F);
  }
  // An odd byte means one flipped bit; syndrome 0 then means only the parity bit flipped, so the
  // data bits are kept as they are.
  return static_cast<std::uint8_t>((code ^ kCorrection[syndrome]) & 0x0F);
}

std::optional<std::vector<std::uint8_t>> decode(std::span<const std::uint8_t> codes) {
  std::vector<std::uint8_t> data;
  data.reserve(codes.size() / 2);
  // A trailing unpaired code is ignored, and one bad nibble discards the whole result.
  for (std::size_t i = 0; i + 1 < codes.size(); i += 2) {
    const auto high = decodeNibble(codes[i]);
    const auto low = decodeNibble(codes[i + 1]);
    if (!high || !low) return std::nullopt;
    data.push_back(static_cast<std::uint8_t>((*high << 4) | *low));
  }
  return data;
}

std::vector<std::uint8_t> encode(std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> codes;
  codes.reserve(data.size() * 2);
  for (std::uint8_t b : data) {
    codes.push_back(encodeNibble(static_cast<std::uint8_t>(b >> 4)));
    codes.push_back(encodeNibble(static_cast<std::uint8_t>(b & 0x0F)));
  }
  return codes;
}

}  // namespace pellowif::code_pair
