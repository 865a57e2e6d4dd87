// The small fixed blocks: clock, bells, user name image and company image.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>
#include <vector>

#include "controls/shared/fingerprint_blocks.h"

namespace velmora::controls::zx47 {

inline constexpr std::size_t kBellBlockSize = 24;
inline constexpr std::size_t kCompanyBlockSize = 273;
inline constexpr std::size_t kCompanyImageSize = 272;

using controls::clockBlock;
using controls::kClockBlockSize;

std::array<std::int32_t, 6> bellsOf(std::span<const std::uint8_t, kBellBlockSize> block);
std::array<std::uint8_t, kBellBlockSize> bellBlock(const std::array<std::int32_t, 6>& bells);

// Name images: DeviceKind 101 reads and writes a 220-byte block (4-byte
// header, 216-byte image); the other kinds read 170 image bytes and write a
// 174-byte block (4-byte header, 170-byte image).
struct NameLayout {
  std::size_t readSize;   // bytes the terminal sends
  std::size_t imageOffset;  // where the image starts in what it sends
  std::size_t imageSize;
  std::uint8_t headerFlag;  // byte 0 of a written block

  std::size_t writeSize() const { return 4 + imageSize; }
};
NameLayout nameLayoutOf(std::int32_t deviceKind);
std::uint32_t nameReadParam(std::int32_t enrollNumber, std::int32_t enrollMachine);
std::vector<std::uint8_t> nameBlock(const NameLayout& layout, std::int32_t enrollNumber, std::int32_t enrollMachine,
                                    std::span<const std::uint8_t> image);

// Byte 0 = 1 and the image, or all zero (no company name) without one.
std::array<std::uint8_t, kCompanyBlockSize> companyBlock(std::span<const std::uint8_t> image);

}  // namespace velmora::controls::zx47
