/*
 * Packs bytes four to a 32-bit element, lowest byte first, and unpacks them again; the element
 * count comes from the byte count or a caller's minimum.
 */
#include "automation/byte_packing.h"

#include <algorithm>

namespace velmora::automation {

Int32Array packBytes(std::span<const std::uint8_t> bytes, std::size_t minElements) {
  // Rounds up, so 5 bytes need (5 + 3) / 4 = 2 elements; with minElements 3 the array gets 3 and
  // the last one stays zero.
  Int32Array array(std::max((bytes.size() + 3) / 4, minElements), 0);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto element = static_cast<std::uint32_t>(array[i / 4]);
    element |= static_cast<std::uint32_t>(bytes[i]) << (8 * (i % 4));
    array[i / 4] = static_cast<std::int32_t>(element);
  }
  return array;
}

std::vector<std::uint8_t> unpackBytes(const Int32Array& array, std::size_t maxBytes) {
  const std::size_t count = std::min(maxBytes, array.size() * 4);
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The element is made unsigned before the shift, so byte 5 is bits 8 to 15 of element 1
    // without sign extension.
    bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(array[i / 4]) >> (8 * (i % 4)));
  }
  return bytes;
}

}  // namespace velmora::automation
