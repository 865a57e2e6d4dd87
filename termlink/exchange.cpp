/*
 * Carries new-type conversations. readReply gathers a fixed-size reply in up to three timed
 * attempts and asks for a retransmission after each bad one. exchange and sendAndReadStatus judge
 * a status reply through it. The first byte of the last valid reply is kept in library state, and
 * requestRetransmission stays silent until one has been seen.
 */
#include "termlink/exchange.h"

#include "platform/clock.h"
#include "termlink/frames.h"
#include "termlink/library_state.h"
#include "termlink/link.h"
#include "termlink/wire_constants.h"

namespace termlink {

namespace {

// One attempt: chunks until n bytes are held, within 5000 ms.
std::optional<Bytes> collect(Link* link, std::size_t n) {
  const std::uint64_t start = velmora::platform::tickMs();
  Bytes held;
  while (held.size() < n) {
    auto chunk = readLink(link, kChunkCapacity);
    if (!chunk) return std::nullopt;
    held.insert(held.end(), chunk->begin(), chunk->end());
    // The limit is checked only after a chunk arrives, so one attempt can run past 5000 ms by a
    // read's own wait; a chunk may also overshoot n.
    if (velmora::platform::tickMs() - start > kReplyAttemptLimitMs) return std::nullopt;
  }
  return held;
}

// The n bytes to judge: a stale status reply followed by the fresh one
// (18 bytes while 9 are awaited) gives the second; otherwise the first n.
Bytes keep(const Bytes& held, std::size_t n) {
  // Example: awaiting 9 and holding exactly 18 keeps bytes 9 to 17, while holding 12 keeps bytes 0
  // to 8.
  if (n == kStatusReplySize && held.size() == 2 * kStatusReplySize)
    return Bytes(held.begin() + kStatusReplySize, held.end());
  return Bytes(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

std::optional<Bytes> readReply(Link* link, std::size_t n) {
  for (int attempt = 1; attempt <= kReplyAttempts; ++attempt) {
    if (auto held = collect(link, n)) {
      Bytes frame = keep(*held, n);
      if (validFrame(frame)) {
        lib().lastReplyFirstByte = frame[0];
        return frame;
      }
    }
    requestRetransmission(link);
    velmora::platform::sleepMs(kStatusPauseMs);
  }
  return std::nullopt;
}

int exchange(Link* link, std::span<const std::uint8_t> frame, Reply reply, Then then) {
  int result = 0;
  writeLink(link, frame);
  if (reply == Reply::Await) {
    auto status = readReply(link, kStatusReplySize);
    // A missing or invalid reply and a status outside 6 to 8 both give 1.
    result = status && statusOk(frameStatus(*status)) ? 0 : 1;
  }
  if (then == Then::Close) closeLink(link);
  return result;
}

std::optional<std::uint8_t> sendAndReadStatus(Link* link, std::span<const std::uint8_t> frame) {
  writeLink(link, frame);
  velmora::platform::sleepMs(kStatusPauseMs);
  auto reply = readReply(link, kStatusReplySize);
  if (!reply || !statusOk(frameStatus(*reply))) return std::nullopt;
  return frameStatus(*reply);
}

bool acknowledge(Link* link, std::uint8_t sequence) {
  return writeLink(link, buildControlFrame(wire::kAck, sequence));
}

void requestRetransmission(Link* link) {
  const std::uint8_t first = lib().lastReplyFirstByte;
  // Zero means no valid reply has been recorded yet.
  if (first == 0) return;
  // The argument is the recorded byte plus one, wrapped to 8 bits.
  writeLink(link, buildControlFrame(wire::kNak, static_cast<std::uint8_t>(first + 1)));
}

}  // namespace termlink
