// The bytes a fingerprint terminal speaks: packets from the host, replies to
// it, the wake-up packet, the data areas' sizes and the terminal's refusal
// values. The simulator's own constants; nothing of the host library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velsim::fingerprint::wire {

// Command packet (host to terminal), 14 bytes, little-endian fields:
//   55 AA, machine, command, u32 parameter, u16 block index (FFFF in a plain
//   command), u16 data length (written or asked for), u16 0.
// Data packet: the command packet, 55 AA, the data, two trailing bytes.
inline constexpr std::uint8_t kPacketMark0 = 0x55;
inline constexpr std::uint8_t kPacketMark1 = 0xAA;
inline constexpr std::size_t kCommandPacketSize = 14;
inline constexpr std::size_t kDataFraming = 4;  // 55 AA before the data, two trailing bytes after
inline constexpr std::uint16_t kPlainBlock = 0xFFFF;
// The host's packet buffer holds 10,005 bytes: no block carries more.
inline constexpr std::size_t kMaxBlock = 9987;

// Reply (terminal to host): AA 55, the terminal's machine number, the
// acknowledgement, u32 value, two zero bytes; with data (accepted reads only)
// 55 AA, the data and two trailing bytes: the low and high byte of the sum of
// the data bytes.
inline constexpr std::uint8_t kReplyMark0 = 0xAA;
inline constexpr std::uint8_t kReplyMark1 = 0x55;
inline constexpr std::size_t kReplySize = 10;
inline constexpr std::uint8_t kAccepted = 1;
inline constexpr std::uint8_t kRefused = 0;

// Reaches every terminal on a line; a powered-off terminal powers on. No reply.
inline constexpr std::array<std::uint8_t, 14> kWakeUp = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x00,
                                                         0x00, 0xAA, 0xAA, 0xAA, 0xAA, 0x4F, 0x06};

// Template byte i on the link = host byte ^ (i & 0xFF) ^ kTemplateMask;
// bytes 1-5 (privilege, enrolment machine, backup, enrolment number) in clear.
inline constexpr std::uint8_t kTemplateMask = 0x3C;

// Command codes.
inline constexpr std::uint8_t kProductCode = 0x79;
inline constexpr std::uint8_t kLogin = 0x80;
inline constexpr std::uint8_t kEnableDevice = 0x81;
inline constexpr std::uint8_t kPowerOff = 0x82;
inline constexpr std::uint8_t kReadEnrolment = 0x91;
inline constexpr std::uint8_t kStoreEnrolment = 0x92;
inline constexpr std::uint8_t kDeleteEnrolment = 0x93;
inline constexpr std::uint8_t kEnableEnrolment = 0x94;
inline constexpr std::uint8_t kDisableEnrolment = 0x95;
inline constexpr std::uint8_t kModifyPrivilege = 0x96;
inline constexpr std::uint8_t kReadUserList = 0x97;
inline constexpr std::uint8_t kWriteEnrolment = 0x98;
inline constexpr std::uint8_t kReadNewManagement = 0xA0;
inline constexpr std::uint8_t kReadNewGeneral = 0xA1;
inline constexpr std::uint8_t kMarkRead = 0xA2;
inline constexpr std::uint8_t kReadAllManagement = 0xA3;
inline constexpr std::uint8_t kReadAllGeneral = 0xA4;
inline constexpr std::uint8_t kEraseManagement = 0xA7;
inline constexpr std::uint8_t kEraseGeneral = 0xA8;
inline constexpr std::uint8_t kReadSetting = 0xB0;
inline constexpr std::uint8_t kWriteSetting = 0xB1;
inline constexpr std::uint8_t kReadClock = 0xB2;
inline constexpr std::uint8_t kSetClock = 0xB3;
inline constexpr std::uint8_t kReadCounter = 0xB4;
inline constexpr std::uint8_t kClearData = 0xC1;
inline constexpr std::uint8_t kReadProduct = 0xC3;
inline constexpr std::uint8_t kReadBells = 0xC5;
inline constexpr std::uint8_t kWriteBells = 0xC6;
inline constexpr std::uint8_t kReadName = 0xC7;
inline constexpr std::uint8_t kWriteName = 0xC8;
inline constexpr std::uint8_t kReadCompany = 0xC9;
inline constexpr std::uint8_t kWriteCompany = 0xCA;
inline constexpr std::uint8_t kReadDoor = 0xD0;
inline constexpr std::uint8_t kSetDoor = 0xD1;

// Commands whose packets carry data (the rest ask for it or carry none).
constexpr bool carries_data(std::uint8_t command) {
  return command == kWriteEnrolment || command == kSetClock || command == kWriteBells || command == kWriteName ||
         command == kWriteCompany;
}

// Area sizes.
inline constexpr std::size_t kTemplateSize = 1836;
inline constexpr std::size_t kCredentialSize = 16;  // password or card
inline constexpr std::size_t kLogRecordSize = 16;
inline constexpr std::size_t kUserRecordSize = 6;
inline constexpr std::size_t kClockSize = 7;
inline constexpr std::size_t kBellSize = 24;
inline constexpr std::size_t kProductSize = 196;
inline constexpr std::size_t kCompanySize = 273;
inline constexpr std::size_t kWideNameSize = 220;   // kind 101, both ways: 4-byte header, 216 image bytes
inline constexpr std::size_t kNameReadSize = 170;   // other kinds: the image alone
inline constexpr std::size_t kNameWriteSize = 174;  // other kinds: 4-byte header, 170 image bytes
inline constexpr std::size_t kProductCodeText = 0;  // product block offsets
inline constexpr std::size_t kSerialText = 32;
inline constexpr std::size_t kBackupNumberAt = 193;  // 24-bit little-endian

// Backup numbers and store codes (0x92 / 0x98 parameter).
inline constexpr std::uint8_t kPasswordBackup = 10;
inline constexpr std::uint8_t kCardBackup = 11;
inline constexpr std::uint8_t kTemplateBatchCode = 20;  // templates 0-2, the backup in block byte 3

// Values of a refusal (acknowledgement 0).
inline constexpr std::uint32_t kBadArgument = 1;    // parameter out of range, unknown store code
inline constexpr std::uint32_t kNoSuchData = 2;     // no such enrolment or name, nothing written to store
inline constexpr std::uint32_t kBadBlock = 3;       // block index or length does not fit the area
inline constexpr std::uint32_t kNotLoggedIn = 4;    // over TCP before a good login
inline constexpr std::uint32_t kWrongPassword = 5;  // login refused
inline constexpr std::uint32_t kUnknownCommand = 6;

}  // namespace velsim::fingerprint::wire
