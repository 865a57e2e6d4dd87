// The bytes a ZX30P terminal speaks on top of the fingerprint terminals'
// framing (wire.h): its command codes, area sizes, layouts, the pushed
// on-line record and its refusal values. The simulator's own constants.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velsim::fingerprint::zx30p_wire {

// Profiles (DeviceKind) 1-4.
inline constexpr int kFirstKind = 1;
inline constexpr int kLastKind = 4;

// Command codes.
inline constexpr std::uint8_t kEnableDevice = 0x81;  // param 1 enable, 0 disable
inline constexpr std::uint8_t kPowerOff = 0x82;
inline constexpr std::uint8_t kReadEnrolment = 0x91;
inline constexpr std::uint8_t kStoreEnrolment = 0x92;  // param: the store code of the pending 0x98
inline constexpr std::uint8_t kDeleteEnrolment = 0x93;
inline constexpr std::uint8_t kEnableEnrolment = 0x94;
inline constexpr std::uint8_t kDisableEnrolment = 0x95;
inline constexpr std::uint8_t kModifyPrivilege = 0x96;
inline constexpr std::uint8_t kReadUserList = 0x97;
inline constexpr std::uint8_t kWriteEnrolment = 0x98;  // param: the store code
inline constexpr std::uint8_t kReadNewManagement = 0xA0;
inline constexpr std::uint8_t kReadNewGeneral = 0xA1;
inline constexpr std::uint8_t kMarkRead = 0xA2;  // param 1 management, 2 general
inline constexpr std::uint8_t kReadAllManagement = 0xA3;
inline constexpr std::uint8_t kReadAllGeneral = 0xA4;
inline constexpr std::uint8_t kOnlineStart = 0xA9;
inline constexpr std::uint8_t kOnlineEnd = 0xAA;
inline constexpr std::uint8_t kReadSetting = 0xB0;
inline constexpr std::uint8_t kWriteSetting = 0xB1;  // param (index << 16) | value
inline constexpr std::uint8_t kReadClock = 0xB2;
inline constexpr std::uint8_t kSetClock = 0xB3;
inline constexpr std::uint8_t kReadCounter = 0xB4;
inline constexpr std::uint8_t kReadProduct = 0xB7;
inline constexpr std::uint8_t kWriteProduct = 0xB8;
inline constexpr std::uint8_t kInitialise = 0xC0;  // params 1, 2, 3 in turn
inline constexpr std::uint8_t kResetManagers = 0xC3;
inline constexpr std::uint8_t kReadBells = 0xC4;
inline constexpr std::uint8_t kWriteBells = 0xC5;
inline constexpr std::uint8_t kReadAdjustment = 0xC6;
inline constexpr std::uint8_t kWriteAdjustment = 0xC7;
inline constexpr std::uint8_t kReadLockControl = 0xC8;
inline constexpr std::uint8_t kWriteLockControl = 0xC9;
inline constexpr std::uint8_t kReadName = 0xCA;   // param: enrolment number, option: backup
inline constexpr std::uint8_t kWriteName = 0xCB;

// Commands whose packets carry data (the rest ask for it or carry none).
constexpr bool carries_data(std::uint8_t command) {
  return command == kWriteEnrolment || command == kSetClock || command == kWriteProduct || command == kWriteBells ||
         command == kWriteAdjustment || command == kWriteLockControl || command == kWriteName;
}

// Area sizes.
inline constexpr std::size_t kTemplateSize = 1836;
inline constexpr std::size_t kLargeTemplateSize = 4208;  // kind 4
inline constexpr std::size_t kCredentialSize = 16;       // password or card
inline constexpr std::size_t kShortRecordSize = 16;      // log records, kind 1
inline constexpr std::size_t kLongRecordSize = 20;       // log records, kinds 2-4
inline constexpr std::size_t kShortUserSize = 6;         // user list, kind 1
inline constexpr std::size_t kLongUserSize = 8;          // user list, kinds 2-4
inline constexpr std::size_t kClockSize = 7;
inline constexpr std::size_t kProductSize = 196;
inline constexpr std::size_t kBellSize = 704;
inline constexpr std::size_t kAdjustmentSize = 16;
inline constexpr std::size_t kLockControlSize = 76;
inline constexpr std::size_t kNameHeader = 4;
inline constexpr std::size_t kWideNameSize = 220;   // kinds 1-2, both ways
inline constexpr std::size_t kNameImageSize = 170;  // kinds 3-4: read the image alone...
inline constexpr std::size_t kNameWriteSize = 174;  // ... and write header and image

// Product block offsets.
inline constexpr std::size_t kProductCodeText = 0;
inline constexpr std::size_t kSerialText = 32;
inline constexpr std::size_t kDateText = 64;
inline constexpr std::size_t kSendTo = 96;
inline constexpr std::size_t kComment = 128;
inline constexpr std::size_t kEnrolmentSpace = 192;

// Backups and store codes.
inline constexpr std::uint8_t kPasswordBackup = 10;
inline constexpr std::uint8_t kCardBackup = 11;
inline constexpr std::uint8_t kTemplateBatchCode = 20;  // a template, its backup in block byte 3

// Template byte i on the link = host byte ^ (i & 0xFF) ^ kTemplateMask; the
// privilege (byte 1), backup (byte 3) and number (kind 1: byte 2 = 1 and
// bytes 4-5; the others bytes 4-7) in clear.
inline constexpr std::uint8_t kTemplateMask = 0x3C;

// Settings 1-12.
inline constexpr std::uint32_t kSettingCount = 12;

// 0xB4 counters.
inline constexpr std::uint32_t kTemplateCount = 3;
inline constexpr std::uint32_t kPasswordCount = 4;  // and cards on kinds 1-2
inline constexpr std::uint32_t kNewManagementCount = 5;
inline constexpr std::uint32_t kNewGeneralCount = 6;
inline constexpr std::uint32_t kAllManagementCount = 7;
inline constexpr std::uint32_t kAllGeneralCount = 8;
inline constexpr std::uint32_t kCardCount = 9;  // kinds 3-4

// A record pushed while on-line reporting is on (after 0xA9, before 0xAA):
// AA 55 machine 02 u32 sequence (1-based) 00 00 55 AA, the 20-byte general
// record in the kinds 2-4 layout whatever the kind, the 16-bit sum.
inline constexpr std::uint8_t kPushedRecord = 0x02;
inline constexpr std::size_t kPushedFrameSize = 34;

// Values of a refusal (acknowledgement 0). None is 0: the host retries a
// refused 0x91/0x92 on a serial line when the value is 0.
inline constexpr std::uint32_t kBadArgument = 1;  // parameter, option or value out of range
inline constexpr std::uint32_t kNoSuchData = 2;   // no such enrolment, nothing written to store
inline constexpr std::uint32_t kBadBlock = 3;     // block index or length does not fit the area
inline constexpr std::uint32_t kWrongStage = 5;   // initialise steps out of turn
inline constexpr std::uint32_t kUnknownCommand = 6;

}  // namespace velsim::fingerprint::zx30p_wire
