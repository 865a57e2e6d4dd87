/*
 * Implements the control's conversion entry points as thin forwards. Each byte-span method ignores
 * its three leading integers and returns whatever the matching conversion function returns for the
 * same input and output spans. The constructor calls lookupTables() before the object can be used.
 * ZxConvGeneral alone takes Variants: it unpacks an Int32Array into kShSize bytes, converts them
 * in a local array and packs the result back.
 */
#include "zxconv/zxconv_control.h"

#include <array>

#include "automation/byte_packing.h"
#include "zxconv/tables.h"

namespace velmora::zxconv {

ZXCONVCtrl::ZXCONVCtrl() { lookupTables(); }

bool ZXCONVCtrl::ZxConvShToArm(std::int32_t, std::int32_t, std::int32_t, std::span<const std::uint8_t> in,
                               std::span<std::uint8_t> out) {
  return shToArm(in, out);
}

bool ZXCONVCtrl::ZxConvArmToSh(std::int32_t, std::int32_t, std::int32_t, std::span<const std::uint8_t> in,
                               std::span<std::uint8_t> out) {
  return armToSh(in, out);
}

bool ZXCONVCtrl::ZxConvArToArm(std::int32_t, std::int32_t, std::int32_t, std::span<const std::uint8_t> in,
                               std::span<std::uint8_t> out) {
  return arToArm(in, out);
}

bool ZXCONVCtrl::ZxConvZX2KRN7(std::string& id, std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
  return armToKrn7(id, in, out);
}

bool ZXCONVCtrl::ZxConvKRN72ZX(std::int32_t, std::int32_t, std::int32_t, std::span<const std::uint8_t> in,
                               std::span<std::uint8_t> out) {
  return krn7ToArm(in, out);
}

std::int32_t ZXCONVCtrl::ZxConvGeneral(std::int32_t, std::int32_t, std::int32_t, const Variant& in, Variant& out,
                                       std::int32_t direction) {
  if (!in.holds<automation::Int32Array>()) return kGeneralBadArgument;
  const auto& array = in.as<automation::Int32Array>();
  // Each int32 element carries four bytes, so an array holding fewer than kShSize bytes is
  // rejected with kGeneralBadArgument before anything is unpacked.
  if (array.size() * 4 < kShSize) return kGeneralBadArgument;
  const auto bytes = automation::unpackBytes(array, kShSize);
  std::array<std::uint8_t, kShSize> result{};
  const auto answer = convertGeneral(std::span<const std::uint8_t, kShSize>(bytes.data(), kShSize), direction, result);
  // out keeps its previous value unless the conversion reports converted; the status code is
  // returned in both cases.
  if (answer.converted) out = Variant(automation::packBytes(result, kShSize));
  return answer.code;
}

bool ZXCONVCtrl::ZxConvShToSh3(std::int32_t, std::int32_t, std::int32_t, std::span<const std::uint8_t> in,
                               std::span<std::uint8_t> out) {
  return sh3ToSh(in, out);
}

}  // namespace velmora::zxconv
