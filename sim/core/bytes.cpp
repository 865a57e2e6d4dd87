/*
 * Formats bytes as lowercase hex pairs separated by spaces, and appends one buffer to another.
 */
#include "sim/core/bytes.h"

#include <cstdio>

namespace velsim {

std::string to_hex(ByteView bytes) {
  std::string text;
  text.reserve(bytes.size() * 3);
  char digits[4];
  for (auto b : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", b);
    // No leading space, so empty input gives an empty string.
    if (!text.empty()) text += ' ';
    text += digits;
  }
  return text;
}

void append(Bytes& to, ByteView from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace velsim
