// The ZX47V fingerprint terminal control: its interface DZX47V (members in
// dispatch order), its class identifier and ProgID, its error codes and the
// one-byte mask that scrambles fingerprint templates on the link.
//
// Every terminal method returns true on success and leaves a numeric cause
// that GetLastError reads. Out-parameters are written only on success.
// Byte blocks cross the interface as Variants holding an Int32Array: an
// N-byte block comes back as N elements with the bytes packed at the start
// (automation/byte_packing.h); an array taken must hold at least N bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "automation/automation_object.h"
#include "automation/variant.h"
#include "controls/shared/fingerprint_blocks.h"

namespace velmora::controls::zx47 {

inline constexpr const char* kZx47vClassId = "{3E9B7C14-5A2D-4F61-B0C8-72D4E1A6F935}";
inline constexpr const char* kZx47vProgId = "ZX47V.ZX47VCtrl.1";

// Values of GetLastError.
inline constexpr std::int32_t kErrSuccess = 0;
inline constexpr std::int32_t kErrLinkNotOpen = 1;        // the selected link is not open
inline constexpr std::int32_t kErrCommandFailed = 2;      // a command or data write got no usable reply
inline constexpr std::int32_t kErrReadFailed = 3;         // a data read (or a setting/door read) failed
inline constexpr std::int32_t kErrInvalidArgument = 4;    // an argument is out of range
inline constexpr std::int32_t kErrRefused = 5;            // refused, or an answer out of range
inline constexpr std::int32_t kErrNoRecords = 6;          // no records, or past the cached ones
inline constexpr std::int32_t kErrNoMemory = 7;           // record cache not available, user list failed
inline constexpr std::int32_t kErrStoreRefusedOverNetwork = 8;  // the terminal answered 8 to a store

// Template bytes on the link are the caller's bytes XORed with the low
// byte of their offset and with this mask.
inline constexpr std::uint8_t kTemplateMask = controls::kTemplateMask;

// Terminal families by the product code the terminal reports.
inline constexpr std::int32_t kDeviceKind101 = 101;
inline constexpr std::int32_t kDeviceKind102 = 102;
inline constexpr std::int32_t kDeviceKind201 = 201;
inline constexpr std::int32_t kDeviceKind202 = 202;

using automation::Variant;

class DZX47V : public automation::AutomationObject {
 public:
  static constexpr const char* kClassId = kZx47vClassId;

  // 1-4: properties.
  virtual std::int32_t CommPort() const = 0;  // 0 selects the network link
  virtual void setCommPort(std::int32_t port) = 0;
  virtual bool ReadMark() const = 0;
  virtual void setReadMark(bool mark) = 0;
  virtual std::string TelNumber() const = 0;
  virtual void setTelNumber(const std::string& number) = 0;
  virtual bool UsingModem() const = 0;
  virtual void setUsingModem(bool modem) = 0;

  // 5-49: methods.
  virtual bool IsAllow(std::int32_t dwPrivilege, std::int32_t dwWhich) = 0;
  virtual bool DeleteEnrollData(std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber,
                                std::int32_t dwEMachineNumber, std::int32_t dwBackupNumber) = 0;
  virtual bool ReadSuperLogData(std::int32_t dwMachineNumber) = 0;
  virtual bool ReadAllSLogData(std::int32_t dwMachineNumber) = 0;
  virtual bool ReadGeneralLogData(std::int32_t dwMachineNumber) = 0;
  virtual bool ReadAllGLogData(std::int32_t dwMachineNumber) = 0;
  virtual bool EnableUser(std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber, std::int32_t dwEMachineNumber,
                          std::int32_t dwBackupNumber, bool bFlag) = 0;
  virtual bool EnableDevice(std::int32_t dwMachineNumber, bool bFlag) = 0;
  virtual bool GetDeviceStatus(std::int32_t dwMachineNumber, std::int32_t dwStatus, std::int32_t& dwValue) = 0;
  virtual bool GetDeviceInfo(std::int32_t dwMachineNumber, std::int32_t dwInfo, std::int32_t& dwValue) = 0;
  virtual bool SetDeviceInfo(std::int32_t dwMachineNumber, std::int32_t dwInfo, std::int32_t dwValue) = 0;
  virtual bool SetDeviceTime(std::int32_t dwMachineNumber) = 0;
  virtual void PowerOnAllDevice() = 0;
  virtual bool PowerOffDevice(std::int32_t dwMachineNumber) = 0;
  virtual bool ModifyPrivilege(std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber,
                               std::int32_t dwEMachineNumber, std::int32_t dwBackupNumber,
                               std::int32_t dwMachinePrivilege) = 0;
  virtual void GetLastError(std::int32_t& dwErrorCode) = 0;
  virtual bool GetEnrollData(std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber, std::int32_t dwEMachineNumber,
                             std::int32_t dwBackupNumber, std::int32_t& dwMachinePrivilege, Variant& dwEnrollData,
                             std::int32_t& dwPassWord) = 0;
  virtual bool SetEnrollData(std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber, std::int32_t dwEMachineNumber,
                             std::int32_t dwBackupNumber, std::int32_t dwMachinePrivilege, Variant& dwEnrollData,
                             std::int32_t dwPassWord) = 0;
  virtual bool GetDeviceTime(std::int32_t dwMachineNumber, std::int32_t& dwYear, std::int32_t& dwMonth,
                             std::int32_t& dwDay, std::int32_t& dwHour, std::int32_t& dwMinute,
                             std::int32_t& dwDayOfWeek) = 0;
  virtual bool GetGeneralLogData(std::int32_t dwMachineNumber, std::int32_t& dwTMachineNumber,
                                 std::int32_t& dwEnrollNumber, std::int32_t& dwEMachineNumber,
                                 std::int32_t& dwVerifyMode, std::int32_t& dwYear, std::int32_t& dwMonth,
                                 std::int32_t& dwDay, std::int32_t& dwHour, std::int32_t& dwMinute) = 0;
  virtual bool GetSuperLogData(std::int32_t dwMachineNumber, std::int32_t& dwTMachineNumber,
                               std::int32_t& dwSEnrollNumber, std::int32_t& dwSMachineNumber,
                               std::int32_t& dwGEnrollNumber, std::int32_t& dwGMachineNumber,
                               std::int32_t& dwManipulation, std::int32_t& dwBackupNumber, std::int32_t& dwYear,
                               std::int32_t& dwMonth, std::int32_t& dwDay, std::int32_t& dwHour,
                               std::int32_t& dwMinute) = 0;
  virtual bool GetAllSLogData(std::int32_t dwMachineNumber, std::int32_t& dwTMachineNumber,
                              std::int32_t& dwSEnrollNumber, std::int32_t& dwSMachineNumber,
                              std::int32_t& dwGEnrollNumber, std::int32_t& dwGMachineNumber,
                              std::int32_t& dwManipulation, std::int32_t& dwBackupNumber, std::int32_t& dwYear,
                              std::int32_t& dwMonth, std::int32_t& dwDay, std::int32_t& dwHour,
                              std::int32_t& dwMinute) = 0;
  virtual bool GetAllGLogData(std::int32_t dwMachineNumber, std::int32_t& dwTMachineNumber,
                              std::int32_t& dwEnrollNumber, std::int32_t& dwEMachineNumber,
                              std::int32_t& dwVerifyMode, std::int32_t& dwYear, std::int32_t& dwMonth,
                              std::int32_t& dwDay, std::int32_t& dwHour, std::int32_t& dwMinute) = 0;
  virtual void ConvertPassword(std::int32_t dwSrcPSW, std::int32_t& dwDestPSW, std::int32_t dwLength) = 0;
  virtual bool ReadAllUserID(std::int32_t dwMachineNumber) = 0;
  virtual bool GetAllUserID(std::int32_t dwMachineNumber, std::int32_t& dwEnrollNumber,
                            std::int32_t& dwEMachineNumber, std::int32_t& dwBackupNumber,
                            std::int32_t& dwMachinePrivilege, std::int32_t& dwEnable) = 0;
  virtual bool GetSerialNumber(std::int32_t dwMachineNumber, std::string& dwSerialNumber) = 0;
  virtual bool ClearKeeperData(std::int32_t dwMachineNumber) = 0;
  virtual std::int32_t GetBackupNumber(std::int32_t dwMachineNumber) = 0;
  virtual bool GetProductCode(std::int32_t dwMachineNumber, std::string& lpszProductCode) = 0;
  virtual bool EmptyEnrollData(std::int32_t dwMachineNumber) = 0;
  virtual bool EmptyGeneralLogData(std::int32_t dwMachineNumber) = 0;
  virtual bool EmptySuperLogData(std::int32_t dwMachineNumber) = 0;
  virtual bool SetIPAddress(const std::string& lpszIPAddress, std::int32_t dwPortNumber,
                            std::int32_t dwPassWord) = 0;
  virtual bool OpenCommPort(std::int32_t dwMachineNumber) = 0;
  virtual void CloseCommPort() = 0;
  virtual bool GetUserName(std::int32_t DeviceKind, std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber,
                           std::int32_t dwEMachineNumber, Variant& dwUserName) = 0;
  virtual bool SetUserName(std::int32_t DeviceKind, std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber,
                           std::int32_t dwEMachineNumber, Variant& dwUserName) = 0;
  virtual bool GetCompanyName(std::int32_t dwMachineNumber, Variant& dwCompanyName) = 0;
  virtual bool SetCompanyName(std::int32_t dwMachineNumber, std::int32_t vKind, Variant& dwCompanyName) = 0;
  virtual bool GetDoorStatus(std::int32_t dwMachineNumber, std::int32_t& dwValue) = 0;
  virtual bool SetDoorStatus(std::int32_t dwMachineNumber, std::int32_t dwValue) = 0;
  virtual bool GetBellTime(std::int32_t dwMachineNumber, std::int32_t& dwValue,
                           std::array<std::int32_t, 6>& dwBellInfo) = 0;
  virtual bool SetBellTime(std::int32_t dwMachineNumber, std::int32_t dwValue,
                           std::array<std::int32_t, 6>& dwBellInfo) = 0;
  virtual bool GetModel(std::int32_t dwMachineNumber, std::int32_t& dwDeviceKind, std::int32_t& dwDeviceVer) = 0;
};

}  // namespace velmora::controls::zx47
