// Byte blocks in and out of the Variants that cross the interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "automation/variant.h"

namespace velmora::controls::zx47 {

// The first `size` bytes of an Int32Array; nothing when the variant holds
// something else or fewer bytes.
std::optional<std::vector<std::uint8_t>> takeBytes(const automation::Variant& variant, std::size_t size);

// N bytes as an N-element array, the bytes packed at its start.
automation::Variant giveBytes(std::span<const std::uint8_t> bytes);

}  // namespace velmora::controls::zx47
