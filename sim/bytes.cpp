/*
 * Byte helpers for wire frames: an 8-bit additive checksum, a spaced lower-case hex dump, and
 * appending one buffer to another.
 */
#include "sim/bytes.h"

#include <cstdio>

namespace velsim {

std::uint8_t checksum(ByteView bytes) {
  // Summed in unsigned and masked at the end, so carries wrap: 0xFF plus 0x02 gives 0x01.
  unsigned sum = 0;
  for (auto b : bytes) sum += b;
  return static_cast<std::uint8_t>(sum & 0xFF);
}

std::string to_hex(ByteView bytes) {
  std::string text;
  text.reserve(bytes.size() * 3);
  char digits[4];
  for (auto b : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", b);
    // The space goes before every byte but the first, so there is no trailing space, as in "03 01
    // fe".
    if (!text.empty()) text += ' ';
    text += digits;
  }
  return text;
}

void append(Bytes& to, ByteView from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace velsim
