// Turning export arguments into the bytes commands send. A value that does
// not fit its field is refused before anything is sent.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "termlink/bytes.h"

namespace termlink::commands {

// An argument that cannot be sent as asked; the export answers its failure
// value and nothing reaches the terminal.
struct BadArgument : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// One byte: 0..255.
std::uint8_t byteOf(int value);
// Two bytes, high byte first: 0..65535.
void appendBe16(Bytes& out, int value);
// Four bytes, high byte first; a card number's 32 bits as given.
void appendBe32(Bytes& out, std::uint32_t value);
inline void appendBe32(Bytes& out, int value) { appendBe32(out, static_cast<std::uint32_t>(value)); }

// The first eight bytes of a name, the rest filled with 0xFF.
Bytes nameField(const std::string& name);

}  // namespace termlink::commands
