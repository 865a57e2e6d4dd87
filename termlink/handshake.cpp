#include "termlink/handshake.h"

#include "platform/clock.h"
#include "termlink/errors.h"
#include "termlink/frames.h"
#include "termlink/wire_constants.h"

namespace termlink {

bool wake(std::uint8_t address, std::uint8_t command) { return writeLink(wakeFrame(address, command)); }

int handshake(const Endpoint& endpoint) {
  if (!openLink(endpoint)) return 1;
  const std::uint8_t address = endpoint.wakeAddress();
  if (!wake(address, wire::kProbeCommand)) {
    closeLink();
    return 1;
  }
  velmora::platform::sleepMs(kWakePauseMs);
  auto answer = readLink(kWakeAnswerCapacity);
  const int first = answer && !answer->empty() ? answer->front() : -1;
  if (first == wire::kNewTypeAnswer) {
    lib().wakeAnswer = wire::kNewTypeAnswer;
    return 0;
  }
  if (first == wire::kOldTypeAnswer) {
    lib().wakeAnswer = wire::kOldTypeAnswer;
    wake(address, wire::kProbeCommand);
    closeLink();
    return 0;
  }
  lib().lastError = kErrNoWakeAnswer;
  closeLink();
  return 1;
}

}  // namespace termlink
