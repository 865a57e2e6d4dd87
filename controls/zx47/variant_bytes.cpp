/*
 * Converts between raw byte blocks and the Int32Array Variants that carry them across the
 * automation interface.
 */
#include "controls/zx47/variant_bytes.h"

#include "automation/byte_packing.h"

namespace velmora::controls::zx47 {

std::optional<std::vector<std::uint8_t>> takeBytes(const automation::Variant& variant, std::size_t size) {
  if (!variant.holds<automation::Int32Array>()) return std::nullopt;
  const auto& array = variant.as<automation::Int32Array>();
  // The check counts four bytes per element, so 3 elements pass for any size up to 12.
  if (array.size() * 4 < size) return std::nullopt;
  return automation::unpackBytes(array, size);
}

automation::Variant giveBytes(std::span<const std::uint8_t> bytes) {
  return automation::Variant(automation::packBytes(bytes, bytes.size()));
}

}  // namespace velmora::controls::zx47
