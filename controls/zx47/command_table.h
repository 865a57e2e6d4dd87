// The terminal commands the control sends: code, time-outs (the serial link
// honours them; the network link waits its own fixed time) and the error a
// transport failure gives.
#pragma once

#include <cstdint>

#include "controls/zx47/zx47v.h"

namespace velmora::controls::zx47 {

// One command as CommandPath uses it: code goes out as the command byte, and one of the two
// time-outs is passed depending on the selected link; failureError plays the role of errorOf's
// second argument.
struct CommandEntry {
  std::uint8_t code;
  std::int32_t serialTimeoutMs;
  std::int32_t networkTimeoutMs;
  std::int32_t failureError;
};

namespace cmd {
// The same time-out for both links, with kErrCommandFailed as the failure error.
constexpr CommandEntry plain(std::uint8_t code, std::int32_t timeoutMs) {
  return {code, timeoutMs, timeoutMs, kErrCommandFailed};
}
// As plain, but a transport failure reports kErrReadFailed.
constexpr CommandEntry reading(std::uint8_t code, std::int32_t timeoutMs) {
  return {code, timeoutMs, timeoutMs, kErrReadFailed};
}

// Spelled out because the two links need different waits: 6000 ms serial against 100 ms network.
inline constexpr CommandEntry kProductCode {0x79, 6000, 100, kErrCommandFailed};
inline constexpr CommandEntry kLogin = plain(0x80, 6000);
// Here the network wait is the longer one: 1000 ms serial, 6000 ms network.
inline constexpr CommandEntry kEnableDevice {0x81, 1000, 6000, kErrCommandFailed};
inline constexpr CommandEntry kPowerOff = plain(0x82, 6000);
// Template reads and stores get the longest serial waits outside the erase commands (21000 and
// 18000 ms). kReadEnrolment fails with kErrReadFailed, while kStoreEnrolment fails with
// kErrCommandFailed.
inline constexpr CommandEntry kReadEnrolment {0x91, 21000, 9000, kErrReadFailed};
inline constexpr CommandEntry kStoreEnrolment {0x92, 18000, 6000, kErrCommandFailed};
inline constexpr CommandEntry kDeleteEnrolment = plain(0x93, 6000);
inline constexpr CommandEntry kEnableEnrolment = plain(0x94, 6000);
inline constexpr CommandEntry kDisableEnrolment = plain(0x95, 6000);
inline constexpr CommandEntry kModifyPrivilege = plain(0x96, 6000);
inline constexpr CommandEntry kReadUserList = reading(0x97, 9000);
inline constexpr CommandEntry kWriteEnrolment = plain(0x98, 9000);
inline constexpr CommandEntry kReadNewManagementLog = reading(0xA0, 9000);
inline constexpr CommandEntry kReadNewGeneralLog = reading(0xA1, 9000);
inline constexpr CommandEntry kMarkRead = plain(0xA2, 6000);
inline constexpr CommandEntry kReadAllManagementLog = reading(0xA3, 9000);
inline constexpr CommandEntry kReadAllGeneralLog = reading(0xA4, 9000);
// Erasing a whole log waits 26000 ms on either link; only kClearData, at 30000 ms, waits longer.
inline constexpr CommandEntry kEraseManagementLog = plain(0xA7, 26000);
inline constexpr CommandEntry kEraseGeneralLog = plain(0xA8, 26000);
inline constexpr CommandEntry kReadSetting = reading(0xB0, 6000);
inline constexpr CommandEntry kWriteSetting = plain(0xB1, 6000);
inline constexpr CommandEntry kReadClock = reading(0xB2, 9000);
inline constexpr CommandEntry kSetClock = plain(0xB3, 9000);
// Built with plain even though it answers with a counter, so a transport failure reports
// kErrCommandFailed, not kErrReadFailed; its param is one of the kCounter values below.
inline constexpr CommandEntry kReadCounter = plain(0xB4, 6000);
inline constexpr CommandEntry kClearData = plain(0xC1, 30000);
inline constexpr CommandEntry kReadProductBlock = reading(0xC3, 9000);
inline constexpr CommandEntry kReadBells = reading(0xC5, 9000);
inline constexpr CommandEntry kWriteBells = plain(0xC6, 9000);
inline constexpr CommandEntry kReadName = reading(0xC7, 9000);
inline constexpr CommandEntry kWriteName = plain(0xC8, 9000);
inline constexpr CommandEntry kReadCompany = reading(0xC9, 9000);
inline constexpr CommandEntry kWriteCompany = plain(0xCA, 9000);
inline constexpr CommandEntry kReadDoor = reading(0xD0, 6000);
inline constexpr CommandEntry kSetDoor = plain(0xD1, 6000);
}  // namespace cmd

// Parameters of the commands that take one.
inline constexpr std::uint32_t kMarkManagement = 1;
inline constexpr std::uint32_t kMarkGeneral = 2;
inline constexpr std::uint32_t kClearKeeper = 0;
inline constexpr std::uint32_t kClearEnrolments = 1;
inline constexpr std::int32_t kBellCountSetting = 15;

// Status counters (command 0xB4).
inline constexpr std::uint32_t kCounterUsersA = 3;
inline constexpr std::uint32_t kCounterUsersB = 4;
inline constexpr std::uint32_t kCounterNewManagement = 5;
inline constexpr std::uint32_t kCounterNewGeneral = 6;
inline constexpr std::uint32_t kCounterAllManagement = 7;
inline constexpr std::uint32_t kCounterAllGeneral = 8;
inline constexpr std::uint32_t kCounterUsersExtra = 9;  // DeviceKind 202 only

}  // namespace velmora::controls::zx47
