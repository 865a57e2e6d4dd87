// Constants of the clock wire protocol, as the clocks know them. The
// simulator keeps its own copy, apart from the host library's, so that a
// wrong value cannot be wrong on both sides of a test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velsim::clocks::wire {

// Ends every text frame in both directions; a clock that checks its frames
// sends one more byte after it: the XOR of every byte before, this one included.
inline constexpr std::uint8_t kEndChar = '!';

// Text replies.
inline constexpr std::string_view kOk = "#OK";
inline constexpr std::string_view kDone = "DONE";
inline constexpr std::string_view kOver = "OVER";  // no record; also the host's block acknowledgement
inline constexpr std::string_view kNotSupported = "NSPT";
inline constexpr std::string_view kError = "ERROR";

// The words the identification string ("CK") starts with: the maker word,
// and the second brand word of older clocks (followed by "-V" and a version).
inline constexpr std::string_view kMakerWord = "PELLOW";
inline constexpr std::string_view kBrandWord = "KORVEL";

// Record stream: the header's first byte, and the last two bytes of the
// host's acknowledgement (ACK) and refusal (NAK) of a header or block.
inline constexpr std::uint8_t kHeaderMarker = 0xAA;
inline constexpr std::uint8_t kAckTail = 0x53;
inline constexpr std::uint8_t kNakTail = 0xAC;
// Records per block of the record stream, and per block frame ("CA2").
inline constexpr std::size_t kStreamBlockRecords = 400;
inline constexpr std::size_t kBlockFrameRecords = 16;

// The host's receive buffer; a reply at least this long overruns it.
inline constexpr std::size_t kHostReceiveBuffer = 4100;

// Clock IDs: 1..65535; IDs below 256 travel as 2 hex digits (1 byte), the
// others as 4 (2 bytes).
inline constexpr unsigned kMaxClockId = 65535;
inline constexpr unsigned kFirstTwoByteId = 256;

// What follows a flash page number in the commit ("C06") that resets a
// clock; any other text there is not a reset.
inline constexpr std::string_view kResetGuard = "A55AC33C5AA5";

// The TCP port a networked clock listens on (the host names the port; this
// is the simulator's default).
inline constexpr std::uint16_t kTcpPort = 5005;

}  // namespace velsim::clocks::wire
