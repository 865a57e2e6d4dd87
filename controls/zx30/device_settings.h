// Device settings 1-12 (commands 0xB0/0xB1): one range serves both the
// answers a read accepts and the values a write accepts.
#pragma once

#include <cstdint>

namespace velmora::controls::zx30 {

bool isDeviceSetting(std::int32_t index);
bool inSettingRange(std::int32_t index, std::int64_t value);
std::uint32_t settingParam(std::int32_t index, std::int32_t value);

}  // namespace velmora::controls::zx30
