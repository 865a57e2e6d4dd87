// The ZX30P fingerprint terminal control: its interface DZX30P (members in
// dispatch order), its class identifier and ProgID and its error codes.
//
// Every terminal method returns true on success and leaves a numeric cause
// that GetLastError reads. Out-parameters are written only on success.
// Byte data in a Variant is an Int32Array of N / 4 elements for N bytes
// (automation/byte_packing.h); data taken from a Variant must be an
// Int32Array (shorter ones are zero-filled), anything else gives error 4.
// Texts are UTF-8 here and GBK on the link.
//
// Out-parameters that the control may find absent are pointers: the log
// iterators skip a null one, and a null text out-parameter of
// GetEnrollDataWithString or GetUserName gives error 4. An empty address
// text counts as a missing one. Blocks the caller's buffer holds are spans
// or arrays of their fixed size. AboutBox is not served (no dialogs).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "automation/automation_date.h"
#include "automation/automation_object.h"
#include "automation/variant.h"

namespace velmora::controls::zx30 {

inline constexpr const char* kZx30pClassId = "{8C41D2E7-19B3-4A6F-9E05-5D7A3C2B8F16}";
inline constexpr const char* kZx30pProgId = "ZX30P.ZX30PCtrl.1";

// Values of GetLastError.
inline constexpr std::int32_t kErrSuccess = 0;
inline constexpr std::int32_t kErrNetworkNotOpen = 1;   // network link (or any link for names, on-line, the lock)
inline constexpr std::int32_t kErrCommandFailed = 2;    // a command or data write got no usable reply
inline constexpr std::int32_t kErrReadFailed = 3;       // a data read, setting read or on-line read failed
inline constexpr std::int32_t kErrInvalidArgument = 4;  // out of range or missing
inline constexpr std::int32_t kErrRefused = 5;          // refused, or an answer out of range
inline constexpr std::int32_t kErrNoRecords = 6;        // no records, or past the cached ones
inline constexpr std::int32_t kErrNoMemory = 7;         // no record cache, or the user list read failed
inline constexpr std::int32_t kErrSerialNotOpen = 8;    // the serial link is not open

inline constexpr std::size_t kBellInts = 176;        // 704 bytes
inline constexpr std::size_t kLockControlInts = 19;  // 76 bytes
inline constexpr std::size_t kProductFieldSize = 32;
inline constexpr std::size_t kProductCommentSize = 64;

using automation::AutomationDate;
using automation::Variant;
using ProductField = std::array<char, kProductFieldSize>;
using ProductComment = std::array<char, kProductCommentSize>;

class DZX30P : public automation::AutomationObject {
 public:
  static constexpr const char* kClassId = kZx30pClassId;

  // 1-5: properties.
  virtual std::int32_t CommPort() const = 0;  // 0 selects the network link
  virtual void setCommPort(std::int32_t port) = 0;  // values <= 0 are ignored
  virtual bool ReadMark() const = 0;
  virtual void setReadMark(bool mark) = 0;
  virtual bool UsingModem() const = 0;
  virtual void setUsingModem(bool modem) = 0;
  virtual std::string TelNumber() const = 0;
  virtual void setTelNumber(const std::string& number) = 0;
  virtual std::int32_t WaitDialTime() const = 0;
  virtual void setWaitDialTime(std::int32_t seconds) = 0;

  // 6-57: methods.
  virtual bool DeleteEnrollData(std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber,
                                std::int32_t dwBackupNumber) = 0;
  virtual bool ReadSuperLogData(std::int32_t dwMachineNumber) = 0;
  virtual bool ReadAllSLogData(std::int32_t dwMachineNumber) = 0;
  virtual bool ReadGeneralLogData(std::int32_t dwMachineNumber) = 0;
  virtual bool ReadAllGLogData(std::int32_t dwMachineNumber) = 0;
  virtual bool EnableUser(std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber, std::int32_t dwBackupNumber,
                          bool bFlag) = 0;
  virtual bool EnableDevice(std::int32_t dwMachineNumber, bool bFlag) = 0;
  virtual bool GetDeviceStatus(std::int32_t dwMachineNumber, std::int32_t dwStatus, std::int32_t& dwValue) = 0;
  virtual bool GetDeviceInfo(std::int32_t dwMachineNumber, std::int32_t dwInfo, std::int32_t& dwValue) = 0;
  virtual bool SetDeviceInfo(std::int32_t dwMachineNumber, std::int32_t dwInfo, std::int32_t dwValue) = 0;
  virtual bool SetDeviceTime(std::int32_t dwMachineNumber) = 0;
  virtual void PowerOnAllDevice() = 0;
  virtual bool PowerOffDevice(std::int32_t dwMachineNumber) = 0;
  virtual bool ModifyPrivilege(std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber,
                               std::int32_t dwBackupNumber, std::int32_t dwMachinePrivilege) = 0;
  virtual void GetLastError(std::int32_t& dwErrorCode) = 0;
  virtual bool GetEnrollData(std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber, std::int32_t dwBackupNumber,
                             std::int32_t& dwMachinePrivilege, Variant& dwEnrollData, std::int32_t& dwPassWord) = 0;
  virtual bool SetEnrollData(std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber, std::int32_t dwBackupNumber,
                             std::int32_t dwMachinePrivilege, const Variant& dwEnrollData,
                             std::int32_t dwPassWord) = 0;
  virtual bool GetDeviceTime(std::int32_t dwMachineNumber, std::int32_t& dwYear, std::int32_t& dwMonth,
                             std::int32_t& dwDay, std::int32_t& dwHour, std::int32_t& dwMinute,
                             std::int32_t& dwDayOfWeek) = 0;
  virtual bool GetGeneralLogData(std::int32_t dwMachineNumber, std::int32_t* dwEnrollNumber,
                                 std::int32_t* dwVerifyMode, std::int32_t* dwInOutMode, std::int32_t* dwYear,
                                 std::int32_t* dwMonth, std::int32_t* dwDay, std::int32_t* dwHour,
                                 std::int32_t* dwMinute) = 0;
  virtual bool GetSuperLogData(std::int32_t dwMachineNumber, std::int32_t* dwSEnrollNumber,
                               std::int32_t* dwGEnrollNumber, std::int32_t* dwManipulation,
                               std::int32_t* dwBackupNumber, std::int32_t* dwYear, std::int32_t* dwMonth,
                               std::int32_t* dwDay, std::int32_t* dwHour, std::int32_t* dwMinute) = 0;
  virtual bool GetAllSLogData(std::int32_t dwMachineNumber, std::int32_t* dwSEnrollNumber,
                              std::int32_t* dwGEnrollNumber, std::int32_t* dwManipulation,
                              std::int32_t* dwBackupNumber, std::int32_t* dwYear, std::int32_t* dwMonth,
                              std::int32_t* dwDay, std::int32_t* dwHour, std::int32_t* dwMinute) = 0;
  virtual bool GetAllGLogData(std::int32_t dwMachineNumber, std::int32_t* dwEnrollNumber,
                              std::int32_t* dwVerifyMode, std::int32_t* dwInOutMode, std::int32_t* dwYear,
                              std::int32_t* dwMonth, std::int32_t* dwDay, std::int32_t* dwHour,
                              std::int32_t* dwMinute) = 0;
  virtual void ConvertPassword(std::int32_t dwSrcPSW, std::int32_t& dwDestPSW, std::int32_t dwLength) = 0;
  virtual bool ReadAllUserID(std::int32_t dwMachineNumber) = 0;
  virtual bool GetAllUserID(std::int32_t dwMachineNumber, std::int32_t& dwEnrollNumber,
                            std::int32_t& dwBackupNumber, std::int32_t& dwMachinePrivilege,
                            std::int32_t& dwEnable) = 0;
  virtual bool GetProductInfo(std::int32_t dwMachineNumber, ProductField& dwProductCode,
                              ProductField& dwSerialNumber, ProductField& dwDateTime, ProductField& dwSendTo,
                              ProductComment& dwComment) = 0;
  virtual bool SetProductInfo(std::int32_t dwMachineNumber, const ProductField& dwProductCode,
                              const ProductField& dwSerialNumber, const ProductField& dwDateTime,
                              const ProductField& dwSendTo, const ProductComment& dwComment) = 0;
  virtual bool GetEnrollSpace(std::int32_t dwMachineNumber, std::int32_t& dwValue) = 0;
  virtual bool SetEnrollSpace(std::int32_t dwMachineNumber, std::int32_t dwValue) = 0;
  virtual bool InitKeeper(std::int32_t dwMachineNumber) = 0;
  virtual bool BenumbAllManager(std::int32_t dwMachineNumber) = 0;
  virtual bool GetBellTime(std::int32_t dwMachineNumber, std::span<std::int32_t, kBellInts> dwBellInfo) = 0;
  virtual bool SetBellTime(std::int32_t dwMachineNumber, std::span<const std::int32_t, kBellInts> dwBellInfo) = 0;
  virtual bool GetAdjustInfo(std::int32_t dwMachineNumber, std::int32_t& dwAdjustedState,
                             std::int32_t& dwAdjustedMonth, std::int32_t& dwAdjustedDay,
                             std::int32_t& dwAdjustedHour, std::int32_t& dwAdjustedMinute,
                             std::int32_t& dwRestoredState, std::int32_t& dwRestoredMonth,
                             std::int32_t& dwRestoredDay, std::int32_t& dwRestoredHour,
                             std::int32_t& dwRestoredMinte) = 0;
  virtual bool SetAdjustInfo(std::int32_t dwMachineNumber, std::int32_t dwAdjustedState,
                             std::int32_t dwAdjustedMonth, std::int32_t dwAdjustedDay, std::int32_t dwAdjustedHour,
                             std::int32_t dwAdjustedMinute, std::int32_t dwRestoredState,
                             std::int32_t dwRestoredMonth, std::int32_t dwRestoredDay, std::int32_t dwRestoredHour,
                             std::int32_t dwRestoredMinte) = 0;
  virtual bool GetLockCtrlTime(std::int32_t dwMachineNumber,
                               std::span<std::int32_t, kLockControlInts> dwLockCtrlTime) = 0;
  virtual bool SetLockCtrlTime(std::int32_t dwMachineNumber,
                               std::span<const std::int32_t, kLockControlInts> dwLockCtrlTime) = 0;
  virtual bool OpenCommPort(std::int32_t vDevKind) = 0;
  virtual void CloseCommPort() = 0;
  virtual bool SetIPAddress(const std::string& lpszIPAddress, std::int32_t dwPortNumber) = 0;
  virtual bool GetUserName(std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber, std::int32_t dwBackupNumber,
                           std::string* strUserName) = 0;
  virtual bool SetUserName(std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber, std::int32_t dwBackupNumber,
                           const std::string& strUserName) = 0;
  virtual bool GetGLogDataOnlineStart(std::int32_t dwMachineNumber) = 0;
  virtual bool GetGLogDataOnlineEnd() = 0;
  virtual bool GetGLogDataOnlineProc(std::int32_t& apnEnrollNumber, std::int32_t& apnVerifyMode,
                                     std::int32_t& apnInOutMode, AutomationDate& vpnDate) = 0;
  virtual bool GetEnrollDataWithString(std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber,
                                       std::int32_t dwBackupNumber, std::int32_t& dwMachinePrivilege,
                                       std::string* strEnrollData) = 0;
  virtual bool SetEnrollDataWithString(std::int32_t dwMachineNumber, std::int32_t dwEnrollNumber,
                                       std::int32_t dwBackupNumber, std::int32_t dwMachinePrivilege,
                                       const std::string& strEnrollData) = 0;
  virtual bool GetProductInfoWithString(std::int32_t dwMachineNumber, std::string& strProductCode,
                                        std::string& strSerialNumber, std::string& strDateTime,
                                        std::string& strSendTo, std::string& strComment) = 0;
  virtual bool GetBellTimeWithCommon(std::int32_t dwMachineNumber, Variant& dwBellInfo) = 0;
  virtual bool SetBellTimeWithCommon(std::int32_t dwMachineNumber, const Variant& dwBellInfo) = 0;
  virtual bool GetLockCtrlTimeWithCommon(std::int32_t dwMachineNumber, Variant& dwLockCtrlTime) = 0;
  virtual bool SetLockCtrlTimeWithCommon(std::int32_t dwMachineNumber, const Variant& dwLockCtrlTime) = 0;
};

}  // namespace velmora::controls::zx30
