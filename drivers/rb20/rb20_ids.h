// What the RB20 driver registers as.
#pragma once

namespace velmora::drivers::rb20 {

inline constexpr const char* kRb20ModelId = "1011";
inline constexpr const char* kRb20ClassId = "{6A1F3C52-9E04-4B7D-8C21-5D3E7A90B1F4}";
inline constexpr const char* kRb20ProgId = "rb20drv.RB_20";

}  // namespace velmora::drivers::rb20
