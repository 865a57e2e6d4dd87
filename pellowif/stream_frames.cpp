/*
 * Builds and checks the byte frames of the record stream. parseHeader yields the header's status
 * and record count, ack and nak build the replies addressed to a clock ID, and decodeFrame and
 * decodeBlockSum turn code bytes back into data through code_pair. sum16 adds data bytes into the
 * 16-bit block sum.
 */
#include "pellowif/stream_frames.h"

#include <cstring>

#include "pellowif/code_pair.h"
#include "pellowif/wire.h"

namespace pellowif::stream_frames {

Header parseHeader(std::span<const std::uint8_t> bytes, int idLength) {
  Header header;
  // An "NSPT" reply is recognised before the size check, so four bytes are enough to detect it.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "NSPT", 4) == 0) {
    header.status = HeaderStatus::NotSupported;
    return header;
  }
  if (bytes.size() < headerSize(idLength)) return header;
  bytes = bytes.first(headerSize(idLength));
  std::uint8_t x = 0;
  // XOR of every byte after the marker, check byte included; zero means the check holds. A bad
  // check is reported before a bad marker.
  for (std::size_t i = 1; i < bytes.size(); ++i) x ^= bytes[i];
  if (x != 0) {
    header.status = HeaderStatus::BadCheck;
  } else if (bytes[0] != wire::kStreamHeaderMarker) {
    header.status = HeaderStatus::BadMarker;
  } else {
    header.status = HeaderStatus::Good;
    const std::size_t at = 1 + static_cast<std::size_t>(idLength);
    // The count follows the ID. With a 1-byte ID it sits at bytes 2 and 3, so 0x01 0x2C gives 300.
    header.count = (bytes[at] << 8) | bytes[at + 1];
  }
  return header;
}

namespace {

Bytes acknowledgement(int clockId, int idLength, bool positive) {
  const auto high = static_cast<std::uint8_t>(clockId >> 8);
  const auto low = static_cast<std::uint8_t>(clockId);
  auto inv = [](std::uint8_t b) { return static_cast<std::uint8_t>(~b); };
  const std::uint8_t tail = positive ? wire::kAckByte : wire::kNakByte;
  if (idLength == 2) {
    // For ID 0x0102, ack is 01 FE 02 FD followed by the tail byte twice. nak puts each complement
    // before its byte instead.
    if (positive) return {high, inv(high), low, inv(low), tail, tail};
    return {inv(high), high, inv(low), low, tail, tail};
  }
  if (positive) return {low, low, tail, tail};
  return {inv(low), inv(low), tail, tail};
}

}  // namespace

Bytes ack(int clockId, int idLength) { return acknowledgement(clockId, idLength, true); }
Bytes nak(int clockId, int idLength) { return acknowledgement(clockId, idLength, false); }

std::optional<Bytes> decodeFrame(std::span<const std::uint8_t> codes) { return code_pair::decode(codes); }

std::optional<std::uint16_t> decodeBlockSum(std::span<const std::uint8_t> codes) {
  if (codes.size() < kBlockSumCodes) return std::nullopt;
  const auto bytes = code_pair::decode(codes.first(kBlockSumCodes));
  if (!bytes) return std::nullopt;
  return static_cast<std::uint16_t>(((*bytes)[0] << 8) | (*bytes)[1]);
}

std::uint16_t sum16(std::span<const std::uint8_t> data) {
  std::uint16_t sum = 0;
  // Wraps modulo 65536.
  for (std::uint8_t b : data) sum = static_cast<std::uint16_t>(sum + b);
  return sum;
}

}  // namespace pellowif::stream_frames
