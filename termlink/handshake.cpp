/*
 * Opens a link, sends the probe wake-up frame and reads the first answer byte to record the
 * terminal's generation for isNewType. Only a new-type answer leaves the link open as the current
 * conversation for the next command.
 */
#include "termlink/handshake.h"

#include "platform/clock.h"
#include "termlink/errors.h"
#include "termlink/frames.h"
#include "termlink/wire_constants.h"

namespace termlink {

bool wake(Link* link, std::uint8_t address, std::uint8_t command) {
  return writeLink(link, wakeFrame(address, command));
}

int handshake(const Endpoint& endpoint) {
  Link* link = openLink(endpoint);
  // The last error is already set by openLink here.
  if (link == nullptr) return 1;
  const std::uint8_t address = endpoint.wakeAddress();
  if (!wake(link, address, wire::kProbeCommand)) {
    closeLink(link);
    return 1;
  }
  velmora::platform::sleepMs(kWakePauseMs);
  auto answer = readLink(link, kWakeAnswerCapacity);
  // A failed or empty read gives -1, which matches neither answer and ends as a wake-answer error.
  const int first = answer && !answer->empty() ? answer->front() : -1;
  if (first == wire::kNewTypeAnswer) {
    lib().wakeAnswer = wire::kNewTypeAnswer;
    return 0;
  }
  if (first == wire::kOldTypeAnswer) {
    lib().wakeAnswer = wire::kOldTypeAnswer;
    wake(link, address, wire::kProbeCommand);
    closeLink(link);
    return 0;
  }
  lib().lastError = kErrNoWakeAnswer;
  closeLink(link);
  return 1;
}

}  // namespace termlink
