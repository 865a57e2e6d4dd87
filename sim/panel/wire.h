// The bytes an access-control panel and its host exchange on the line.
//
// Host to panel: 81 81 81, address, command, data, check.
// Panel to host: 81 81 81, address, status, data, check.
// The check byte is the XOR of the command (or status) byte and every data
// byte; the address is not part of it.
#pragma once

#include <cstdint>

namespace velsim::panels::wire {

inline constexpr std::uint8_t kPreamble = 0x81;
inline constexpr int kPreambleLength = 3;
inline constexpr unsigned kMaxAddress = 128;

// Reply statuses besides the echoed command byte.
inline constexpr std::uint8_t kAccepted = 0xFB;    // a setting was taken; also the host's acknowledgement
inline constexpr std::uint8_t kRejected = 0xFA;    // bad frame; also the host's negative acknowledgement
inline constexpr std::uint8_t kRefused = 0xFD;     // a command the panel does not know
inline constexpr std::uint8_t kNothingLeft = 0xFC; // no further record, holiday or card
inline constexpr std::uint8_t kOverCapacity = 0xF8;
inline constexpr std::uint8_t kEventRecord = 0xF2;

// Command bytes.
inline constexpr std::uint8_t kPoll = 0xFF;
inline constexpr std::uint8_t kResetControl = 0xEB;
inline constexpr std::uint8_t kResetAlarm = 0xC8;
inline constexpr std::uint8_t kResetPanel = 0xEC;
inline constexpr std::uint8_t kOpenDoor = 0xBD;
inline constexpr std::uint8_t kClearHolidays = 0xCD;
inline constexpr std::uint8_t kDeleteTransactions = 0xE6;
inline constexpr std::uint8_t kDeleteCards = 0xCE;
inline constexpr std::uint8_t kTransactionCount = 0xE5;
inline constexpr std::uint8_t kCardCount = 0xD4;
inline constexpr std::uint8_t kTransactionCapacity = 0xD7;
inline constexpr std::uint8_t kCardCapacity = 0xD1;
inline constexpr std::uint8_t kUnreadCounts = 0xD8;
inline constexpr std::uint8_t kReadDoorRelayTime = 0xD2;
inline constexpr std::uint8_t kReadDoorOpenTime = 0xD3;
inline constexpr std::uint8_t kReadAdjust = 0xA1;
inline constexpr std::uint8_t kVersion = 0xB2;
inline constexpr std::uint8_t kMode = 0xEA;
inline constexpr std::uint8_t kReadTime = 0xED;
inline constexpr std::uint8_t kSetTime = 0xEE;
inline constexpr std::uint8_t kSetCardCapacity = 0xC9;
inline constexpr std::uint8_t kSetDoorRelayTime = 0xCA;
inline constexpr std::uint8_t kSetDoorOpenTime = 0xCB;
inline constexpr std::uint8_t kSetDebounce = 0xE2;
inline constexpr std::uint8_t kSetAdjust = 0xA2;
inline constexpr std::uint8_t kSetAutoOpen = 0xBF;
inline constexpr std::uint8_t kReadAutoOpen = 0xBE;
inline constexpr std::uint8_t kSetPasswordControl = 0xC5;
inline constexpr std::uint8_t kEnablePass = 0xF3;
inline constexpr std::uint8_t kSetAntiPassback = 0xA0;
inline constexpr std::uint8_t kInterface = 0xB6;
inline constexpr std::uint8_t kBuzzer = 0xB5;
inline constexpr std::uint8_t kAlarmInputs = 0xC6;
inline constexpr std::uint8_t kSetPlid = 0xEF;
inline constexpr std::uint8_t kSetWiegand = 0xA3;
inline constexpr std::uint8_t kSetFacility = 0xA4;
inline constexpr std::uint8_t kReadFacility = 0xA5;
inline constexpr std::uint8_t kSendCard = 0xDF;
inline constexpr std::uint8_t kDeleteCard = 0xCF;
inline constexpr std::uint8_t kReadCard = 0xDE;
inline constexpr std::uint8_t kSendExpiry = 0xE9;
inline constexpr std::uint8_t kReadExpiry = 0xE8;
inline constexpr std::uint8_t kDeleteExpiry = 0xE7;
inline constexpr std::uint8_t kSetTimeZone = 0xDB;
inline constexpr std::uint8_t kReadTimeZone = 0xDA;
inline constexpr std::uint8_t kSetSpecialZone = 0xE4;
inline constexpr std::uint8_t kSetHoliday = 0xD6;
inline constexpr std::uint8_t kReadHoliday = 0xD5;
inline constexpr std::uint8_t kChangeKey = 0xB1;
inline constexpr std::uint8_t kAlarmPins = 0xB0;
inline constexpr std::uint8_t kReadMemory = 0xB3;
inline constexpr std::uint8_t kReadRam = 0xC2;
inline constexpr std::uint8_t kLine1 = 0xCC;        // text line 1, or a text bitmap frame
inline constexpr std::uint8_t kLine2 = 0xC4;
inline constexpr std::uint8_t kStatusBitmap = 0xAE;
inline constexpr std::uint8_t kDrawBitmap = 0xAB;
inline constexpr std::uint8_t kRecord = 0xD9;

// A period of four zero bytes travels as four of these.
inline constexpr std::uint8_t kEmptyPeriod = 0xAA;
// The frame counter or block number that closes a bitmap transfer.
inline constexpr std::uint8_t kClosingFrame = 0xFF;

inline constexpr std::uint8_t kModeBitP = 0x20;

}  // namespace velsim::panels::wire
