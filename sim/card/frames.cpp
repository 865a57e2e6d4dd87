/*
 * Scans and encodes the three kinds of frame on a card line. Each scanner reads a stream prefix
 * and reports NeedMore, NoMatch, BadChecksum or Match, with the frame size in the last two cases.
 * A caller can therefore wait for more bytes, try another kind of frame, or skip a bad frame
 * whole. New- and old-type frames share delimit(), which varies only in start byte, header size
 * and complement-pair offsets. The encoders build the same header, then append the body and its
 * checksum.
 */
#include "sim/card/frames.h"

#include <algorithm>

#include "sim/card/wire.h"

namespace velsim {
namespace wire = card::wire;

namespace {

constexpr std::size_t kNewHeaderSize = 5;  // start, S, ~S, L, ~L
constexpr std::size_t kOldHeaderSize = 3;  // start, n, ~n

template <typename Frame>
Scan<Frame> result(ScanStatus status, std::size_t size = 0, Frame frame = {}) {
  return Scan<Frame>{status, size, std::move(frame)};
}

// Shared shape of new- and old-type frames: a start byte, complement pairs in
// the header, the last header byte giving the body length, then the body and
// its checksum. `pairs` holds the offsets of the first byte of each pair.
struct FrameLayout {
  std::uint8_t start;
  std::size_t header_size;
  std::initializer_list<std::size_t> pairs;
};

// Result of delimit(). The size and body are set only for Match and BadChecksum. The body points
// into the caller's input, so it is valid only as long as that input is.
struct Delimited {
  ScanStatus status;
  std::size_t size = 0;
  ByteView body = {};
};

Delimited delimit(ByteView input, const FrameLayout& layout) {
  if (input.empty()) return {ScanStatus::NeedMore};
  if (input[0] != layout.start) return {ScanStatus::NoMatch};
  for (auto at : layout.pairs) {
    // Each pair is checked as soon as both of its bytes have arrived. A wrong header is rejected
    // at once instead of waiting as NeedMore for the rest of the header.
    if (input.size() > at + 1 && !are_complements(input[at], input[at + 1])) return {ScanStatus::NoMatch};
  }
  if (input.size() < layout.header_size) return {ScanStatus::NeedMore};
  // The length is the byte before its complement. For example, the new-type header [start, S, ~S,
  // 3, 252] gives a frame of 5 + 3 + 1 = 9 bytes.
  const std::size_t body_size = input[layout.header_size - 2];
  const std::size_t size = layout.header_size + body_size + 1;
  if (input.size() < size) return {ScanStatus::NeedMore};
  const auto body = input.subspan(layout.header_size, body_size);
  // A bad checksum still returns the size, so the caller can drop exactly this frame.
  const auto status = checksum(body) == input[size - 1] ? ScanStatus::Match : ScanStatus::BadChecksum;
  return {status, size, body};
}

Bytes frame_bytes(ByteView header, ByteView body) {
  Bytes out(header.begin(), header.end());
  append(out, body);
  out.push_back(checksum(body));
  return out;
}

std::uint8_t length_byte(ByteView body) {
  // One byte cannot hold a length above 255, so the length is capped and the encoders send only
  // body.first(length). For example, a 300-byte body goes out as 255 bytes.
  return static_cast<std::uint8_t>(std::min<std::size_t>(body.size(), 255));
}

}  // namespace

Scan<WakeFrame> scan_wake_frame(ByteView input) {
  const auto& phrase = wire::kWakePhrase;
  const auto compared = std::min(input.size(), phrase.size());
  // Only the part of the phrase that has arrived is compared. A partial phrase yields NeedMore,
  // and one differing byte yields NoMatch at once.
  for (std::size_t i = 0; i < compared; ++i) {
    if (input[i] != static_cast<std::uint8_t>(phrase[i])) return result<WakeFrame>(ScanStatus::NoMatch);
  }
  if (input.size() < wire::kWakeFrameSize) return result<WakeFrame>(ScanStatus::NeedMore);
  const auto at = phrase.size();
  // The address and the command are each followed by their complement. Both pairs must check, or
  // the bytes are not a wake-up frame.
  if (!are_complements(input[at], input[at + 1]) || !are_complements(input[at + 2], input[at + 3])) {
    return result<WakeFrame>(ScanStatus::NoMatch);
  }
  return result(ScanStatus::Match, wire::kWakeFrameSize, WakeFrame{input[at], input[at + 2]});
}

Scan<NewFrame> scan_new_frame(ByteView input) {
  // New-type complement pairs start at offset 1 (sequence) and offset 3 (length).
  const auto d = delimit(input, {wire::kNewFrameStart, kNewHeaderSize, {1, 3}});
  if (d.status != ScanStatus::Match) return result<NewFrame>(d.status, d.size);
  return result(d.status, d.size, NewFrame{input[1], Bytes(d.body.begin(), d.body.end())});
}

Scan<OldFrame> scan_old_frame(ByteView input) {
  const auto d = delimit(input, {wire::kOldFrameStart, kOldHeaderSize, {1}});
  if (d.status != ScanStatus::Match) return result<OldFrame>(d.status, d.size);
  return result(d.status, d.size, OldFrame{Bytes(d.body.begin(), d.body.end())});
}

Bytes encode_wake_frame(std::uint8_t address, std::uint8_t command) {
  Bytes out(wire::kWakePhrase.begin(), wire::kWakePhrase.end());
  for (auto b : {address, complement(address), command, complement(command)}) out.push_back(b);
  return out;
}

Bytes encode_new_frame(std::uint8_t sequence, ByteView body) {
  const auto length = length_byte(body);
  const std::uint8_t header[] = {wire::kNewFrameStart, sequence, complement(sequence), length, complement(length)};
  return frame_bytes(header, body.first(length));
}

Bytes encode_old_frame(ByteView payload) {
  const auto length = length_byte(payload);
  const std::uint8_t header[] = {wire::kOldFrameStart, length, complement(length)};
  return frame_bytes(header, payload.first(length));
}

}  // namespace velsim
