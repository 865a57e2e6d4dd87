// Constants of the card-terminal wire protocol, as the terminals know them.
// The simulator keeps its own copy, apart from the host library's, so that a
// wrong value cannot be wrong on both sides of a test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velsim::card::wire {

// Ten uppercase letters that open every wake-up frame, on both transports.
inline constexpr std::string_view kWakePhrase = "KQTERMWAKE";
inline constexpr std::size_t kWakeFrameSize = 14;

// Address byte of the wake-up frame on LAN links.
inline constexpr std::uint8_t kLanAddress = 250;
inline constexpr std::uint16_t kLanPort = 1024;

// Wake-up answers.
inline constexpr std::uint8_t kOldTypeAnswer = 0x06;
inline constexpr std::uint8_t kNewTypeAnswer = 0x24;

// Single control bytes of the old-type exchange; codes of new-type control frames.
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kNak = 0x15;

// First byte of new-type frames and of old-type frames.
inline constexpr std::uint8_t kNewFrameStart = 0x03;
inline constexpr std::uint8_t kOldFrameStart = 0x01;

// The wake-up probe; old-type terminals also start a record download with it.
inline constexpr std::uint8_t kProbeCommand = 1;

}  // namespace velsim::card::wire
