// Byte data across automation interfaces travels as an array of 32-bit
// integers, four bytes to an element, little-endian: element i holds bytes
// 4i to 4i+3.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "automation/automation_api.h"
#include "automation/variant.h"

namespace velmora::automation {

// The bytes packed into ceil(size / 4) elements, or into `minElements`
// when that is more; unused bytes are zero.
VELMORA_AUTOMATION_API Int32Array packBytes(std::span<const std::uint8_t> bytes,
                                            std::size_t minElements = 0);

// The first `maxBytes` bytes of the array, fewer when the array is shorter.
VELMORA_AUTOMATION_API std::vector<std::uint8_t> unpackBytes(const Int32Array& array,
                                                             std::size_t maxBytes);

}  // namespace velmora::automation
