/*
 * Validates device setting numbers 1 to 12 and their values against one inclusive range per
 * setting, and packs a setting number and value into the 32-bit command parameter. Reads and
 * writes share the same range table.
 */
#include "controls/zx30/device_settings.h"

#include <array>

namespace velmora::controls::zx30 {
namespace {

struct SettingRange {
  std::int64_t low, high;
};

// Indexed by setting number - 1.
constexpr std::array<SettingRange, 12> kRanges {{
    {1, 20}, {1, 255}, {0, 4}, {0, 255}, {0, 255}, {0, 1500},
    {0, 255}, {0, 255}, {3, 5}, {0, 2}, {0, 1}, {0, 1},
}};

}  // namespace

bool isDeviceSetting(std::int32_t index) { return index >= 1 && index <= static_cast<std::int32_t>(kRanges.size()); }

bool inSettingRange(std::int32_t index, std::int64_t value) {
  if (!isDeviceSetting(index)) return false;
  const SettingRange& r = kRanges[static_cast<std::size_t>(index - 1)];
  return value >= r.low && value <= r.high;
}

// Bits 16–23 hold the setting and the low 16 bits hold the value. For example, setting 6 with
// value 1500 gives 0x000605DC.
std::uint32_t settingParam(std::int32_t index, std::int32_t value) {
  return ((static_cast<std::uint32_t>(index) & 0xFF) << 16) | (static_cast<std::uint32_t>(value) & 0xFFFF);
}

}  // namespace velmora::controls::zx30
