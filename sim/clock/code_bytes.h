// The code bytes of the record stream: every data byte travels as two code
// bytes, high nibble first, each an extended Hamming (8,4) word. Bits 0-3
// carry the nibble; bit 4 is the even parity of data bits 0, 1, 2; bit 5 of
// data bits 0, 1, 3; bit 6 of data bits 0, 2, 3; bit 7 makes the parity of
// the whole byte even.
#pragma once

#include <cstdint>

#include "sim/core/bytes.h"

namespace velsim::clocks {

std::uint8_t code_byte(std::uint8_t nibble);

// Appends the two code bytes of `data`.
void append_code_pair(Bytes& to, std::uint8_t data);

// The code bytes of every byte of `data`.
Bytes code_pairs(ByteView data);

}  // namespace velsim::clocks
