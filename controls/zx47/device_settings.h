// Device settings 1-10 (commands 0xB0/0xB1): the answers a read accepts and
// the values a write accepts. Setting 5 is a switch: any answer reads as 0
// or 1 and any value is sent as 0 or 1.
#pragma once

#include <cstdint>
#include <optional>

namespace velmora::controls::zx47 {

bool isDeviceSetting(std::int32_t index);
// The answer as reported; nothing when out of range (or no such setting).
std::optional<std::int32_t> acceptedAnswer(std::int32_t index, std::uint32_t answer);
// The value as sent; nothing when out of range (or no such setting).
std::optional<std::uint16_t> acceptedValue(std::int32_t index, std::int32_t value);

// The parameter of a settings write.
std::uint32_t settingParam(std::int32_t index, std::uint32_t value);

}  // namespace velmora::controls::zx47
