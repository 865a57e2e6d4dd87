/*
 * Runs the old-type command dialogue over a link opened for it, pausing 50 ms between steps.
 * readOldFrame gathers bytes under two deadlines: a quiet timer that restarts on each arrival, and
 * a fixed overall limit. It stops on a valid frame or, for FrameOrSingle, on a lone ack or nak.
 */
#include "termlink/old_exchange.h"

#include <algorithm>
#include <stdexcept>

#include "platform/clock.h"
#include "termlink/frames.h"
#include "termlink/handshake.h"
#include "termlink/wire_constants.h"

namespace termlink {

namespace {

constexpr std::size_t kOldAnswerCapacity = 64;

bool isSingleAnswer(const Bytes& chunk) {
  return chunk.size() == 1 && (chunk[0] == wire::kAck || chunk[0] == wire::kNak);
}

bool answeredAck(const std::optional<Bytes>& answer) {
  return answer && answer->size() == 1 && answer->front() == wire::kAck;
}

}  // namespace

bool sendByte(Link* link, std::uint8_t byte) { return writeLink(link, std::span(&byte, 1)); }

std::optional<Bytes> readOldFrame(Link* link, OldRead what, std::size_t capacity, std::size_t* heldOnFailure) {
  Bytes held;
  const auto fail = [&]() -> std::optional<Bytes> {
    if (heldOnFailure != nullptr) *heldOnFailure = held.size();
    return std::nullopt;
  };
  velmora::platform::Deadline quiet(kOldQuietLimitMs);
  const velmora::platform::Deadline limit(kOldReadLimitMs);
  while (held.size() < capacity) {
    // Each poll waits no longer than the nearer deadline and asks only for the room left under
    // capacity.
    auto chunk = pollLink(link, capacity - held.size(), std::min(quiet.remainingMs(), limit.remainingMs()));
    if (!chunk) return fail();
    if (chunk->empty()) {
      if (quiet.passed() || limit.passed()) return fail();
      continue;
    }
    quiet = velmora::platform::Deadline(kOldQuietLimitMs);
    // A lone ack or nak counts only as a chunk of its own; one arriving after other bytes joins
    // held instead.
    if (what == OldRead::FrameOrSingle && isSingleAnswer(*chunk)) return chunk;
    held.insert(held.end(), chunk->begin(), chunk->end());
    if (held.size() >= kFrameOverhead && validOldFrame(held)) return held;
    if (limit.passed()) return fail();
  }
  return fail();
}

int oldExchange(const Endpoint& endpoint, std::uint8_t command,
                std::optional<std::span<const std::uint8_t>> data) {
  // An empty payload succeeds before any link is opened.
  if (data && data->empty()) return 0;
  if (data && data->size() > kOldDataLimit) throw std::length_error("old-type data longer than a frame carries");
  Link* link = openLink(endpoint);
  if (link == nullptr) return 1;
  int result = 1;
  if (wake(link, endpoint.wakeAddress(), command)) {
    velmora::platform::sleepMs(kOldStepPauseMs);
    if (answeredAck(readOldFrame(link, OldRead::FrameOrSingle, kOldAnswerCapacity))) {
      sendByte(link, wire::kNak);
      velmora::platform::sleepMs(kOldStepPauseMs);
      if (!data) {
        result = 0;
      } else if (writeLink(link, oldDataFrame(*data))) {
        velmora::platform::sleepMs(kOldStepPauseMs);
        result = answeredAck(readOldFrame(link, OldRead::FrameOrSingle, kOldAnswerCapacity)) ? 0 : 1;
      }
    }
  }
  // Reached whether the wake, the answer or the data step failed, so the opened link is closed
  // before returning.
  closeLink(link);
  return result;
}

}  // namespace termlink
