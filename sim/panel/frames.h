// Frames both ways: 81 81 81, address, command or status, data, check
// (XOR of the command or status byte and the data).
#pragma once

#include <cstdint>

#include "sim/core/bytes.h"

namespace velsim::panels {

std::uint8_t check_of(std::uint8_t command, ByteView data);
Bytes request_frame(std::uint8_t address, std::uint8_t command, ByteView data = {});
Bytes reply_frame(std::uint8_t address, std::uint8_t status, ByteView data = {});
// The host's acknowledgement: FB FB, or FA FA when `good` is false.
Bytes acknowledgement(std::uint8_t address, bool good = true);

}  // namespace velsim::panels
