// Byte buffers as every simulator passes them around.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velsim {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// "03 01 fe" - for diagnostics and test messages.
std::string to_hex(ByteView bytes);

void append(Bytes& to, ByteView from);

}  // namespace velsim
