// The little arithmetic every card-terminal frame on the wire uses.
#pragma once

#include <cstdint>

#include "sim/core/bytes.h"

namespace velsim {

constexpr std::uint8_t complement(std::uint8_t value) { return static_cast<std::uint8_t>(255 - value); }
constexpr bool are_complements(std::uint8_t value, std::uint8_t other) { return value + other == 255; }

// Sum of the bytes, modulo 256.
std::uint8_t checksum(ByteView bytes);

}  // namespace velsim
