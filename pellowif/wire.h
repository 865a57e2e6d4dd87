// Fixed sizes, times and bytes of the clock protocol.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pellowif::wire {

inline constexpr int kSlotCount = 501;
inline constexpr int kLastUsableSlot = 255;  // the current slot is one byte

inline constexpr std::size_t kCommandBufferSize = 4096;  // last command sent
inline constexpr std::size_t kReceiveBufferSize = 4100;  // bytes of the last reply
inline constexpr std::size_t kReceiveLimit = 4098;       // a reply reaching this is dropped
inline constexpr std::size_t kLongestReply = 4096;
inline constexpr std::size_t kTcpReadChunk = 1024;

inline constexpr std::uint8_t kDefaultEndChar = '!';
inline constexpr int kDefaultPortTimeoutMs = 1000;
inline constexpr int kDefaultCardTimeoutMs = 3000;
inline constexpr int kCommandTimeoutMs = 1000;

inline constexpr int kWriteGapMs = 25;        // between two writes to one handle
inline constexpr int kBlockCommandGapMs = 180; // before a block-frame command (order 3)
inline constexpr int kBlockByteGapMs = 500;   // between bytes of a block frame
inline constexpr int kCommandPauseMs = 2;     // before commands not starting with "E"
inline constexpr int kNoReplyPauseMs = 100;   // after commands written without waiting
inline constexpr int kSearchMs = 3000;

inline constexpr int kTestModeBaud = 38400;
inline constexpr int kFactoryBaud = 9600;

// Follows the flash page commit of a reset, so that no ordinary page write
// can be taken for one.
inline constexpr const char* kResetGuard = "A55AC33C5AA5";

inline constexpr std::uint8_t kStreamHeaderMarker = 0xAA;
inline constexpr std::uint8_t kAckByte = 0x53;
inline constexpr std::uint8_t kNakByte = 0xAC;
inline constexpr int kStreamBlockRecords = 400;
inline constexpr int kStreamFrameWaitMs = 10000;
inline constexpr int kStreamBlockWaitMs = 120000;
inline constexpr int kStreamAttempts = 3;

}  // namespace pellowif::wire
