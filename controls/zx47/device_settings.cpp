/*
 * Validates device settings 1-10 against a per-setting table. Reads accept answerLow to
 * answerHigh, and writes accept valueLow to valueHigh, which can be narrower; the one switch entry
 * maps any input to 0 or 1. Each function checks isDeviceSetting before rangeOf indexes the table.
 * settingParam packs the index and the value into one command parameter.
 */
#include "controls/zx47/device_settings.h"

#include <array>

namespace velmora::controls::zx47 {
namespace {

// When isSwitch is set, both pairs of bounds go unused.
struct SettingRange {
  std::int64_t answerLow, answerHigh;  // what a read accepts
  std::int64_t valueLow, valueHigh;    // what a write accepts
  bool isSwitch;
};


// Indexed by setting number - 1.
constexpr std::array<SettingRange, 10> kRanges {{
    {0, 10, 1, 10, false},    // 1
    {0, 255, 1, 255, false},  // 2
    {0, 2, 0, 2, false},      // 3
    {0, 255, 0, 255, false},  // 4
    {0, 0, 0, 0, true},       // 5
    {0, 1500, 0, 1500, false},  // 6
    {0, 255, 0, 255, false},  // 7
    {0, 255, 0, 255, false},  // 8
    {0, 7, 3, 7, false},      // 9
    {0, 1, 0, 1, false},      // 10
}};

// Index 1 maps to element 0, and there is no bounds check here, so callers must already have
// passed isDeviceSetting.
const SettingRange& rangeOf(std::int32_t index) { return kRanges[static_cast<std::size_t>(index - 1)]; }

}  // namespace

bool isDeviceSetting(std::int32_t index) { return index >= 1 && index <= static_cast<std::int32_t>(kRanges.size()); }

std::optional<std::int32_t> acceptedAnswer(std::int32_t index, std::uint32_t answer) {
  if (!isDeviceSetting(index)) return std::nullopt;
  const SettingRange& r = rangeOf(index);
  if (r.isSwitch) return answer != 0 ? 1 : 0;
  if (answer < r.answerLow || answer > r.answerHigh) return std::nullopt;
  return static_cast<std::int32_t>(answer);
}

std::optional<std::uint16_t> acceptedValue(std::int32_t index, std::int32_t value) {
  if (!isDeviceSetting(index)) return std::nullopt;
  const SettingRange& r = rangeOf(index);
  if (r.isSwitch) return static_cast<std::uint16_t>(value != 0 ? 1 : 0);
  // Write bounds can be tighter than read bounds: setting 1 accepts an answer of 0 but refuses a
  // value of 0 (valueLow 1), and setting 9 refuses values below 3.
  if (value < r.valueLow || value > r.valueHigh) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

std::uint32_t settingParam(std::int32_t index, std::uint32_t value) {
  // Index in bits 16-23, value in bits 0-15: setting 6 with value 1500 (0x5DC) gives 0x000605DC.
  return ((static_cast<std::uint32_t>(index) & 0xFF) << 16) | (value & 0xFFFF);
}


}  // namespace velmora::controls::zx47
