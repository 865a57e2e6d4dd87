/*
 * Routes the library's link operations to the serial or LAN code by the link's kind and keeps the
 * last error in step with each opening. openLink makes the new link the table's current one, which
 * currentLink later returns. Each write, read and poll fails at once for a null link.
 */
#include "termlink/link.h"

#include "platform/clock.h"
#include "termlink/comm_log.h"
#include "termlink/errors.h"
#include "termlink/lan_link.h"
#include "termlink/library_state.h"
#include "termlink/serial_link.h"
#include "termlink/wire_constants.h"

namespace termlink {

using velmora::link::LinkKind;

std::uint8_t Endpoint::wakeAddress() const {
  // A serial terminal is woken by its machine number cut to a byte; every LAN terminal uses one
  // fixed address.
  return lan ? wire::kLanAddress : static_cast<std::uint8_t>(machine);
}

namespace {

std::int32_t errorOf(OpenOutcome outcome) {
  switch (outcome) {
    case OpenOutcome::Opened: return kNoError;
    case OpenOutcome::PortUnavailable: return kErrPortOpen;
    case OpenOutcome::NoEchoReply: return kErrPingTimeout;
    case OpenOutcome::ConnectFailed: return kErrConnect;
  }
  // A value outside the enumerators clears the error rather than leaving an old one.
  return kNoError;
}

}  // namespace

void noteOpening(OpenOutcome outcome) { lib().lastError = errorOf(outcome); }

Link* openLink(const Endpoint& endpoint) {
  auto opened = endpoint.lan ? lan_link::open(endpoint.ip.c_str()) : serial_link::open(endpoint.port);
  noteOpening(opened.outcome);
  return lib().links.setCurrent(std::move(opened.link));
}

Link* currentLink() { return lib().links.current(); }

bool writeLink(Link* link, std::span<const std::uint8_t> data) {
  if (link == nullptr) return false;
  return link->kind() == LinkKind::Serial ? serial_link::write(*link, data) : lan_link::write(*link, data);
}

std::optional<Bytes> readLink(Link* link, std::size_t capacity) {
  if (link == nullptr) return std::nullopt;
  return link->kind() == LinkKind::Serial ? serial_link::readBounded(*link, capacity)
                                          : lan_link::read(*link, capacity);
}

std::optional<Bytes> pollLink(Link* link, std::size_t capacity, int timeoutMs) {
  if (link == nullptr) return std::nullopt;
  // On the LAN the timeout is ignored and the one-second read applies.
  if (link->kind() != LinkKind::Serial) return lan_link::read(*link, capacity);
  // A timeout gives empty bytes, not nullopt, so callers can tell a quiet line from a failed one.
  if (!link->waitReadable(velmora::platform::Deadline(timeoutMs))) return Bytes {};
  // Input queued at or above the limit is thrown away, and after a 20 ms pause the poll reports
  // nothing.
  if (link->queued() >= serial_link::kQueueDiscardAbove) {
    link->purgeInput();
    velmora::platform::sleepMs(20);
    return Bytes {};
  }
  return serial_link::readWithin(*link, capacity, 0);
}

void closeLink(Link* link) { lib().links.close(link); }

}  // namespace termlink
