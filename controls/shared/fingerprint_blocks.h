// What both fingerprint terminal families put on the link alike: the
// scrambling of fingerprint templates and the 7-byte clock block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>

namespace velmora::controls {

// Template byte i on the link is the caller's byte XORed with the low byte
// of i and with this mask; the same XOR undoes it.
inline constexpr std::uint8_t kTemplateMask = 0x3C;

inline void scrambleTemplate(std::span<std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= static_cast<std::uint8_t>(i) ^ kTemplateMask;
}

inline constexpr std::size_t kClockBlockSize = 7;

// Year high, year low, month, day, hour, minute, day of week (0 = Sunday).
inline std::array<std::uint8_t, kClockBlockSize> clockBlock(const std::tm& t) {
  const int year = t.tm_year + 1900;
  return {static_cast<std::uint8_t>(year >> 8), static_cast<std::uint8_t>(year),
          static_cast<std::uint8_t>(t.tm_mon + 1), static_cast<std::uint8_t>(t.tm_mday),
          static_cast<std::uint8_t>(t.tm_hour),    static_cast<std::uint8_t>(t.tm_min),
          static_cast<std::uint8_t>(t.tm_wday)};
}

}  // namespace velmora::controls
