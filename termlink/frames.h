// Frames of both terminal generations: the wake-up frame, new-type frames
// (0x03 envelope with sequence byte, length and checksum) and old-type
// frames (0x01 envelope).
#pragma once

#include <cstdint>
#include <span>

#include "termlink/bytes.h"

namespace termlink {

// Wake-up frame: phrase, address A, 255-A, command C, 255-C.
Bytes wakeFrame(std::uint8_t address, std::uint8_t command);

// ---- new-type ----
inline constexpr std::size_t kFrameOverhead = 6;  // start, S, ~S, L, ~L, checksum
inline constexpr std::size_t kStatusReplySize = 9;

// Next sequence byte: the counter is incremented first, its low byte used.
std::uint8_t nextSequence();

// Command frame with body [command, 0, sub, param, payload...].
Bytes buildFrame(std::uint8_t command, std::uint8_t sub, std::uint8_t param,
                 std::span<const std::uint8_t> payload = {});

// Control frame with body [code, 0, arg] (9 bytes).
Bytes buildControlFrame(std::uint8_t code, std::uint8_t arg);

bool validFrame(std::span<const std::uint8_t> frame);

inline std::uint8_t frameSequence(std::span<const std::uint8_t> frame) { return frame[1]; }
// First body byte: the status of a status reply.
inline std::uint8_t frameStatus(std::span<const std::uint8_t> frame) { return frame[5]; }
// Status 6, 7 and 8 mean the terminal did what it was asked.
inline bool statusOk(std::uint8_t status) { return status >= 6 && status <= 8; }

// ---- old-type ----
// Host data frame [0x01, n, 255-n, payload, sum of payload].
Bytes oldDataFrame(std::span<const std::uint8_t> payload);

// Terminal frame [0x01, a, 255-a, b, 255-b, data..., check], check = sum of
// the bytes from offset 5 up to the one before it.
bool validOldFrame(std::span<const std::uint8_t> frame);

}  // namespace termlink
