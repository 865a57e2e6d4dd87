/*
 * Encodes data bytes for the record stream as pairs of Hamming code bytes; append_code_pair and
 * code_pairs both go through code_byte, high nibble first.
 */
#include "sim/clock/code_bytes.h"

#include <bit>

namespace velsim::clocks {

namespace {

std::uint8_t parity(unsigned bits) { return static_cast<std::uint8_t>(std::popcount(bits) & 1); }

}  // namespace

std::uint8_t code_byte(std::uint8_t nibble) {
  const unsigned d = nibble & 0x0Fu;
  unsigned word = d;
  word |= static_cast<unsigned>(parity(d & 0b0111)) << 4;  // data bits 0, 1, 2
  word |= static_cast<unsigned>(parity(d & 0b1011)) << 5;  // data bits 0, 1, 3
  word |= static_cast<unsigned>(parity(d & 0b1101)) << 6;  // data bits 0, 2, 3
  // Taken after bits 4-6 are set, so it covers all seven lower bits. Example: nibble 0x1 sets bits
  // 4, 5 and 6, giving 0x71 with four ones, so bit 7 stays 0.
  word |= static_cast<unsigned>(parity(word)) << 7;
  return static_cast<std::uint8_t>(word);
}

void append_code_pair(Bytes& to, std::uint8_t data) {
  // Example: 0xA5 becomes code_byte(0xA) followed by code_byte(0x5).
  to.push_back(code_byte(static_cast<std::uint8_t>(data >> 4)));
  to.push_back(code_byte(static_cast<std::uint8_t>(data & 0x0F)));
}

Bytes code_pairs(ByteView data) {
  Bytes out;
  out.reserve(data.size() * 2);
  for (const auto byte : data) append_code_pair(out, byte);
  return out;
}

}  // namespace velsim::clocks
