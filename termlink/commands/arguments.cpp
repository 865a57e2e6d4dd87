/*
 * Turns export arguments into command bytes: each int is range-checked and a BadArgument is thrown
 * before any byte is appended.
 */
#include "termlink/commands/arguments.h"

namespace termlink::commands {

std::uint8_t byteOf(int value) {
  if (value < 0 || value > 0xFF) throw BadArgument("value outside 0..255: " + std::to_string(value));
  return static_cast<std::uint8_t>(value);
}

// The check comes before either push, so `out` is unchanged on failure; 0x1234 appends 0x12, then
// 0x34.
void appendBe16(Bytes& out, int value) {
  if (value < 0 || value > 0xFFFF) throw BadArgument("value outside 0..65535: " + std::to_string(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

// There is no range check, so all 32 bits are sent, high byte first.
void appendBe32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Names longer than eight bytes are cut; "AB" gives 'A', 'B', then six 0xFF bytes.
Bytes nameField(const std::string& name) {
  constexpr std::size_t kNameBytes = 8;
  Bytes field(kNameBytes, 0xFF);
  for (std::size_t i = 0; i < name.size() && i < kNameBytes; ++i) field[i] = static_cast<std::uint8_t>(name[i]);
  return field;
}

}  // namespace termlink::commands
