// Bytes of the panel protocol: preamble, the status bytes every command
// shares, the time limits of a reply and the line's rate.
#pragma once

#include <cstddef>
#include <cstdint>

namespace acpanel::wire {

inline constexpr std::uint8_t kPreamble = 0x81;
inline constexpr std::size_t kPreambleLength = 3;

inline constexpr std::uint8_t kAccepted = 0xFB;      // a setting took effect; also the acknowledgement
inline constexpr std::uint8_t kAcceptedAlso = 0xF8;  // set_maxc's second "accepted"
inline constexpr std::uint8_t kNothingLeft = 0xFC;   // no further record, holiday or card
inline constexpr std::uint8_t kRejected = 0xFA;      // the frame was rejected; also the negative acknowledgement
inline constexpr std::uint8_t kRefused = 0xFD;       // the command was refused
inline constexpr std::uint8_t kPoll = 0xFF;

inline constexpr int kBaud = 9600;
inline constexpr int kFirstByteMs = 200;   // default wait for a reply's first byte
inline constexpr int kNextByteMs = 100;    // at most this long between two bytes of a reply
inline constexpr std::size_t kDefaultArea = 10;
inline constexpr std::size_t kShortestReply = 5;

}  // namespace acpanel::wire
