// The terminal commands the control sends: code, time-outs per link and
// the error a transport failure gives.
#pragma once

#include <cstdint>

#include "controls/zx30/zx30p.h"

namespace velmora::controls::zx30 {

// One row per terminal command: its code byte, the time-out used on the serial link, the time-out
// used on the network link, and the error the control reports when the transport call itself
// fails.
struct CommandEntry {
  std::uint8_t code;
  std::uint32_t serialTimeoutMs;
  std::uint32_t networkTimeoutMs;
  std::int32_t failureError;
};

namespace cmd {
// Same time-out on both links; a transport failure reports kErrCommandFailed.
constexpr CommandEntry plain(std::uint8_t code, std::uint32_t timeoutMs) {
  return {code, timeoutMs, timeoutMs, kErrCommandFailed};
}
// Same time-out on both links, but a transport failure reports kErrReadFailed. This is used for
// commands whose answer is the data asked for.
constexpr CommandEntry reading(std::uint8_t code, std::uint32_t timeoutMs) {
  return {code, timeoutMs, timeoutMs, kErrReadFailed};
}

// The link time-outs differ here: 1000 ms on serial and 6000 ms on network, which the timeout test
// checks in that order.
inline constexpr CommandEntry kEnableDevice {0x81, 1000, 6000, kErrCommandFailed};
inline constexpr CommandEntry kPowerOff = plain(0x82, 6000);
// The serial time-out (21000 ms) is longer than the network one (9000 ms). For kStoreEnrolment the
// ratio is 18000 to 6000.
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
inline constexpr CommandEntry kStartOnline = plain(0xA9, 6000);
inline constexpr CommandEntry kEndOnline = plain(0xAA, 6000);
inline constexpr CommandEntry kReadSetting = reading(0xB0, 6000);
inline constexpr CommandEntry kWriteSetting = plain(0xB1, 6000);
inline constexpr CommandEntry kReadClock = reading(0xB2, 9000);
inline constexpr CommandEntry kSetClock = plain(0xB3, 9000);
// Built with plain rather than reading, so a failed counter read reports kErrCommandFailed.
inline constexpr CommandEntry kReadCounter = plain(0xB4, 6000);
inline constexpr CommandEntry kReadProduct = reading(0xB7, 9000);
inline constexpr CommandEntry kWriteProduct = plain(0xB8, 9000);
// 30 s per send. InitKeeper sends this code once for each step 1 to kInitialiseSteps.
inline constexpr CommandEntry kInitialise = plain(0xC0, 30000);
inline constexpr CommandEntry kResetManagers = plain(0xC3, 6000);
inline constexpr CommandEntry kReadBells = reading(0xC4, 9000);
inline constexpr CommandEntry kWriteBells = plain(0xC5, 9000);
inline constexpr CommandEntry kReadAdjustment = reading(0xC6, 9000);
inline constexpr CommandEntry kWriteAdjustment = plain(0xC7, 9000);
inline constexpr CommandEntry kReadLockControl = reading(0xC8, 9000);
inline constexpr CommandEntry kWriteLockControl = plain(0xC9, 9000);
inline constexpr CommandEntry kReadName = reading(0xCA, 9000);
inline constexpr CommandEntry kWriteName = plain(0xCB, 9000);
}  // namespace cmd

// Parameters of the commands that take one.
inline constexpr std::uint32_t kMarkManagement = 1;
inline constexpr std::uint32_t kMarkGeneral = 2;
// InitKeeper sends 0xC0 this many times, with parameters 1, 2 and 3.
inline constexpr std::uint32_t kInitialiseSteps = 3;  // 0xC0 with 1, 2, 3

// Status counters (command 0xB4).
inline constexpr std::uint32_t kCounterUsersA = 3;
inline constexpr std::uint32_t kCounterUsersB = 4;
inline constexpr std::uint32_t kCounterNewManagement = 5;
inline constexpr std::uint32_t kCounterNewGeneral = 6;
inline constexpr std::uint32_t kCounterAllManagement = 7;
inline constexpr std::uint32_t kCounterAllGeneral = 8;
inline constexpr std::uint32_t kCounterUsersExtra = 9;  // DeviceKinds 3 and 4

// Fixed block sizes.
inline constexpr std::size_t kClockBlockSize = 7;
// Four bytes per integer. The tests expect 704 bytes here, which is 176 integers.
inline constexpr std::size_t kBellBlockSize = kBellInts * 4;
// Four bytes per integer. The tests expect 76 bytes, which is 19 integers.
inline constexpr std::size_t kLockControlBlockSize = kLockControlInts * 4;
// Sixteen bytes carry the ten adjustment values. Two of them take four bytes each and the other
// eight take one byte each.
inline constexpr std::size_t kAdjustmentBlockSize = 16;
// A short wait for each poll of the online record read.
inline constexpr std::uint32_t kOnlineReadTimeoutMs = 50;

}  // namespace velmora::controls::zx30
