// Byte buffers and the little arithmetic every frame on the wire uses.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velsim {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

constexpr std::uint8_t complement(std::uint8_t value) { return static_cast<std::uint8_t>(255 - value); }
constexpr bool are_complements(std::uint8_t value, std::uint8_t other) { return value + other == 255; }

// Sum of the bytes, modulo 256.
std::uint8_t checksum(ByteView bytes);

// "03 01 fe" - for diagnostics and test messages.
std::string to_hex(ByteView bytes);

void append(Bytes& to, ByteView from);

}  // namespace velsim
