// The template converter control over the conversion functions. Creating
// it makes sure the process's lookup tables exist; it keeps no state.
#pragma once

#include "zxconv/zxconv.h"

namespace velmora::zxconv {

// Overrides DZXCONV's virtual interface; every override except ZxConvZX2KRN7 takes three unnamed
// int32 parameters that its definition never reads.
class ZXCONVCtrl final : public DZXCONV {
 public:
  ZXCONVCtrl();

  bool ZxConvShToArm(std::int32_t, std::int32_t, std::int32_t, std::span<const std::uint8_t> lpInBuf,
                     std::span<std::uint8_t> lpOutBuf) override;
  bool ZxConvArmToSh(std::int32_t, std::int32_t, std::int32_t, std::span<const std::uint8_t> lpInBuf,
                     std::span<std::uint8_t> lpOutBuf) override;
  bool ZxConvArToArm(std::int32_t, std::int32_t, std::int32_t, std::span<const std::uint8_t> lpInBuf,
                     std::span<std::uint8_t> lpOutBuf) override;
  // The only method without the three integers: lpszIDNumber is passed by non-const reference
  // straight to armToKrn7, so that function may change the caller's string.
  bool ZxConvZX2KRN7(std::string& lpszIDNumber, std::span<const std::uint8_t> lpInBuf,
                     std::span<std::uint8_t> lpOutBuf) override;
  bool ZxConvKRN72ZX(std::int32_t, std::int32_t, std::int32_t, std::span<const std::uint8_t> lpInBuf,
                     std::span<std::uint8_t> lpOutBuf) override;
  // Returns a status code instead of a bool, writes lpOutBuf only when the conversion succeeds,
  // and forwards lnCnvDir unchanged as the direction.
  std::int32_t ZxConvGeneral(std::int32_t, std::int32_t, std::int32_t, const Variant& lpInBuf, Variant& lpOutBuf,
                             std::int32_t lnCnvDir) override;
  bool ZxConvShToSh3(std::int32_t, std::int32_t, std::int32_t, std::span<const std::uint8_t> lpInBuf,
                     std::span<std::uint8_t> lpOutBuf) override;
};

}  // namespace velmora::zxconv
