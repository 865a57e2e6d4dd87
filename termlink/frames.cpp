/*
 * Builds and checks the frames of both terminal generations. New-type frames wrap a body in start
 * byte, sequence, its complement, length, its complement and a trailing checksum. Each build takes
 * a fresh sequence number from the shared counter. Old-type host frames carry no sequence, and
 * received frames of either kind pass the same envelope check with a different start byte.
 */
#include "termlink/frames.h"

#include <algorithm>
#include <numeric>

#include "termlink/library_state.h"
#include "termlink/wire_constants.h"

namespace termlink {

namespace {

std::uint8_t sum8(std::span<const std::uint8_t> bytes) {
  // The sum is taken in unsigned int and cut to its low byte, so 200 and 100 give 44.
  return static_cast<std::uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

std::uint8_t complement(std::uint8_t b) { return static_cast<std::uint8_t>(255 - b); }

// Start byte, complemented sequence and length bytes, and the checksum of
// the bytes from offset 5 up to the last one.
bool validEnvelope(std::span<const std::uint8_t> frame, std::uint8_t start) {
  if (frame.size() < kFrameOverhead) return false;
  // The pair sums are done in int, so a byte and its complement must add to exactly 255.
  return frame[0] == start && frame[1] + frame[2] == 255 && frame[3] + frame[4] == 255 &&
         frame.back() == sum8(frame.subspan(5, frame.size() - kFrameOverhead));
}

Bytes envelope(std::span<const std::uint8_t> body) {
  const std::uint8_t s = nextSequence();
  const auto l = static_cast<std::uint8_t>(body.size());
  Bytes frame {wire::kNewFrameStart, s, complement(s), l, complement(l)};
  frame.insert(frame.end(), body.begin(), body.end());
  frame.push_back(sum8(body));
  return frame;
}

}  // namespace

Bytes wakeFrame(std::uint8_t address, std::uint8_t command) {
  Bytes frame(wire::kWakeFrameSize);
  std::copy(wire::kWakePhrase.begin(), wire::kWakePhrase.end(), frame.begin());
  frame[10] = address;
  frame[11] = complement(address);
  frame[12] = command;
  frame[13] = complement(command);
  return frame;
}

std::uint8_t nextSequence() {
  auto& counter = lib().sequence;
  // Incrementing as unsigned wraps instead of overflowing the signed counter. Since the counter
  // starts at 0, the first frame gets sequence 1 and the 256th gets 0.
  counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
  return static_cast<std::uint8_t>(counter & 0xFF);
}

Bytes buildFrame(std::uint8_t command, std::uint8_t sub, std::uint8_t param,
                 std::span<const std::uint8_t> payload) {
  Bytes body {command, 0x00, sub, param};
  body.insert(body.end(), payload.begin(), payload.end());
  return envelope(body);
}

Bytes buildControlFrame(std::uint8_t code, std::uint8_t arg) {
  // The three-byte body gives a 9-byte frame, the size of a status reply.
  const std::uint8_t body[] = {code, 0x00, arg};
  return envelope(body);
}

bool validFrame(std::span<const std::uint8_t> frame) { return validEnvelope(frame, wire::kNewFrameStart); }

Bytes oldDataFrame(std::span<const std::uint8_t> payload) {
  const auto n = static_cast<std::uint8_t>(payload.size());
  Bytes frame {wire::kOldFrameStart, n, complement(n)};
  frame.insert(frame.end(), payload.begin(), payload.end());
  frame.push_back(sum8(payload));
  return frame;
}

bool validOldFrame(std::span<const std::uint8_t> frame) {
  return validEnvelope(frame, wire::kOldFrameStart);
}

}  // namespace termlink
