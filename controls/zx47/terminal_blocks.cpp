/*
 * Converts the bell, name and company blocks between the terminal's byte layout and plain values.
 * The six bells are 32-bit little-endian integers packed into 24 bytes. Name blocks are sized by
 * the device kind's NameLayout, and the company block carries a presence flag in byte 0.
 */
#include "controls/zx47/terminal_blocks.h"

#include <algorithm>

#include "controls/zx47/zx47v.h"

namespace velmora::controls::zx47 {

std::array<std::int32_t, 6> bellsOf(std::span<const std::uint8_t, kBellBlockSize> block) {
  std::array<std::int32_t, 6> bells {};
  for (std::size_t i = 0; i < bells.size(); ++i) {
    const std::uint8_t* p = block.data() + 4 * i;
    // Each bell occupies bytes 4i to 4i+3, little-endian: bytes 30 07 00 00 give 1840.
    bells[i] = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
  }
  return bells;
}

std::array<std::uint8_t, kBellBlockSize> bellBlock(const std::array<std::int32_t, 6>& bells) {
  std::array<std::uint8_t, kBellBlockSize> block {};
  for (std::size_t i = 0; i < bells.size(); ++i) {
    const auto v = static_cast<std::uint32_t>(bells[i]);
    // The exact inverse of bellsOf, so a round trip returns the same six values.
    for (std::size_t b = 0; b < 4; ++b) block[4 * i + b] = static_cast<std::uint8_t>(v >> (8 * b));
  }
  return block;
}

NameLayout nameLayoutOf(std::int32_t deviceKind) {
  // DeviceKind 101 gets header flag 1 and reads its image from byte 4; any other kind, including
  // an unknown one, gets flag 0 and offset 0.
  if (deviceKind == kDeviceKind101) return {220, 4, 216, 1};
  return {170, 0, 170, 0};
}

std::uint32_t nameReadParam(std::int32_t enrollNumber, std::int32_t enrollMachine) {
  // Machine in the high 16 bits, number in the low 16: number 5 with machine 2 gives 0x00020005.
  return ((static_cast<std::uint32_t>(enrollMachine) & 0xFFFF) << 16) |
         (static_cast<std::uint32_t>(enrollNumber) & 0xFFFF);
}

std::vector<std::uint8_t> nameBlock(const NameLayout& layout, std::int32_t enrollNumber, std::int32_t enrollMachine,
                                    std::span<const std::uint8_t> image) {
  // Zero-filled, so a short image leaves zero padding, while a longer one is cut at imageSize.
  std::vector<std::uint8_t> block(layout.writeSize(), 0);
  block[0] = layout.headerFlag;
  // Unlike the read parameter, the machine here keeps only 8 bits.
  block[1] = static_cast<std::uint8_t>(enrollMachine);
  block[2] = static_cast<std::uint8_t>(enrollNumber);
  block[3] = static_cast<std::uint8_t>(enrollNumber >> 8);
  std::copy_n(image.begin(), std::min(image.size(), layout.imageSize), block.begin() + 4);
  return block;
}

std::array<std::uint8_t, kCompanyBlockSize> companyBlock(std::span<const std::uint8_t> image) {
  std::array<std::uint8_t, kCompanyBlockSize> block {};
  // An empty image leaves the whole block zero, byte 0 included.
  if (image.empty()) return block;
  block[0] = 1;
  std::copy_n(image.begin(), std::min(image.size(), kCompanyImageSize), block.begin() + 1);
  return block;
}

}  // namespace velmora::controls::zx47
