// The template converter control: its interface DZXCONV (dispatch members
// in order), class identifier and ProgID.
//
// Templates cross the interface scrambled as on the terminal link. The
// typed methods read the input span and write the output span; an input or
// output shorter than its format answers false and touches nothing (the
// number arguments are not used). The general method takes and gives
// Variants holding an Int32Array. The control has no About dialog and no
// property page.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "automation/automation_object.h"
#include "automation/variant.h"
#include "zxconv/conversions.h"

namespace velmora::zxconv {

inline constexpr const char* kZxconvClassId = "{5B1E8D47-92C3-4A6F-8E15-3D70C9A2B4E6}";
inline constexpr const char* kZxconvProgId = "ZXCONV.ZXCONVCtrl.1";

using automation::Variant;

class DZXCONV : public automation::AutomationObject {
 public:
  static constexpr const char* kClassId = kZxconvClassId;

  // 1: Sh -> Arm.
  virtual bool ZxConvShToArm(std::int32_t dwEnrollNumber, std::int32_t dwEMachineNumber,
                             std::int32_t dwBackUpNumber, std::span<const std::uint8_t> lpInBuf,
                             std::span<std::uint8_t> lpOutBuf) = 0;
  // 2: Arm -> Sh.
  virtual bool ZxConvArmToSh(std::int32_t dwEnrollNumber, std::int32_t dwEMachineNumber,
                             std::int32_t dwBackUpNumber, std::span<const std::uint8_t> lpInBuf,
                             std::span<std::uint8_t> lpOutBuf) = 0;
  // 3: Ar -> Arm.
  virtual bool ZxConvArToArm(std::int32_t dwEnrollNumber, std::int32_t dwEMachineNumber,
                             std::int32_t dwBackUpNumber, std::span<const std::uint8_t> lpInBuf,
                             std::span<std::uint8_t> lpOutBuf) = 0;
  // 4: Arm -> KRN7, the identity text in the output's first 32 bytes.
  virtual bool ZxConvZX2KRN7(std::string& lpszIDNumber, std::span<const std::uint8_t> lpInBuf,
                             std::span<std::uint8_t> lpOutBuf) = 0;
  // 5: KRN7 -> Arm.
  virtual bool ZxConvKRN72ZX(std::int32_t dwEnrollNumber, std::int32_t dwEMachineNumber,
                             std::int32_t dwBackUpNumber, std::span<const std::uint8_t> lpInBuf,
                             std::span<std::uint8_t> lpOutBuf) = 0;
  // 6: by direction (0-4) and the input's marker. 0 when converted (the
  // output a new 1,836-element array, the bytes packed at its start) or
  // when there was nothing to do (the output untouched); otherwise the
  // failing step's negative code, or kGeneralBadArgument when the input
  // is not an Int32Array holding 1,836 bytes, kGeneralBadDirection for
  // another direction, with the output untouched.
  virtual std::int32_t ZxConvGeneral(std::int32_t dwEnrollNumber, std::int32_t dwEMachineNumber,
                                     std::int32_t dwBackUpNumber, const Variant& lpInBuf, Variant& lpOutBuf,
                                     std::int32_t lnCnvDir) = 0;
  // 7: Sh3 -> Sh, under the member's historical name.
  virtual bool ZxConvShToSh3(std::int32_t dwEnrollNumber, std::int32_t dwEMachineNumber,
                             std::int32_t dwBackUpNumber, std::span<const std::uint8_t> lpInBuf,
                             std::span<std::uint8_t> lpOutBuf) = 0;
};

}  // namespace velmora::zxconv
