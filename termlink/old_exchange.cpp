#include "termlink/old_exchange.h"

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

bool sendByte(std::uint8_t b) { return writeLink(std::span(&b, 1)); }

}  // namespace

std::optional<Bytes> readOldFrame(bool singles, std::size_t capacity, std::size_t* heldOnFailure) {
  Bytes held;
  const auto fail = [&]() -> std::optional<Bytes> {
    if (heldOnFailure != nullptr) *heldOnFailure = held.size();
    return std::nullopt;
  };
  velmora::platform::Deadline quiet(kOldQuietLimitMs);
  while (held.size() < capacity) {
    auto chunk = pollLink(capacity - held.size(), quiet.remainingMs());
    if (!chunk) return fail();
    if (chunk->empty()) {
      if (quiet.passed()) return fail();
      continue;
    }
    quiet = velmora::platform::Deadline(kOldQuietLimitMs);
    if (singles && isSingleAnswer(*chunk)) return chunk;
    held.insert(held.end(), chunk->begin(), chunk->end());
    if (held.size() >= kFrameOverhead && validOldFrame(held)) return held;
  }
  return fail();
}

int oldExchange(const Endpoint& endpoint, std::uint8_t command,
                std::optional<std::span<const std::uint8_t>> data) {
  if (data && data->empty()) return 0;
  if (!openLink(endpoint)) return 1;
  int result = 1;
  if (wake(endpoint.wakeAddress(), command)) {
    velmora::platform::sleepMs(kOldStepPauseMs);
    if (answeredAck(readOldFrame(true, kOldAnswerCapacity))) {
      sendByte(wire::kNak);
      velmora::platform::sleepMs(kOldStepPauseMs);
      if (!data) {
        result = 0;
      } else if (writeLink(oldDataFrame(*data))) {
        velmora::platform::sleepMs(kOldStepPauseMs);
        result = answeredAck(readOldFrame(true, kOldAnswerCapacity)) ? 0 : 1;
      }
    }
  }
  closeLink();
  return result;
}

}  // namespace termlink
