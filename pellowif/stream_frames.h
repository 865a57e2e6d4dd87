// The frames of the record stream: the header that announces the records,
// the acknowledgements the PC answers with, and the blocks of coded
// records that end with their 16-bit sum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pellowif::stream_frames {

using Bytes = std::vector<std::uint8_t>;

// Header: marker 0xAA, the clock ID (1 or 2 bytes), the record count
// (big-endian), two more bytes, and a check byte making the XOR of every
// byte after the marker zero.
inline std::size_t headerSize(int idLength) { return 6 + static_cast<std::size_t>(idLength); }

enum class HeaderStatus { Good, NotSupported, BadMarker, BadCheck, Short };

struct Header {
  HeaderStatus status = HeaderStatus::Short;
  int count = 0;
};

Header parseHeader(std::span<const std::uint8_t> bytes, int idLength);

Bytes ack(int clockId, int idLength);
Bytes nak(int clockId, int idLength);

// Code bytes of one record frame and of the block sum.
inline constexpr std::size_t kBlockSumCodes = 4;

// Data bytes of one frame of code bytes; nothing when a code byte is rejected.
std::optional<Bytes> decodeFrame(std::span<const std::uint8_t> codes);

// The block sum: 4 code bytes, high byte first.
std::optional<std::uint16_t> decodeBlockSum(std::span<const std::uint8_t> codes);

std::uint16_t sum16(std::span<const std::uint8_t> data);

}  // namespace pellowif::stream_frames
