/*
 * Finds and opens a serial link and does the protocol's time-bounded reads on it. open walks the
 * ports in a ring from the requested one and tries each port at every entry of kBaudTries. The
 * first link that opens is wrapped by the comm log before it is returned. readBounded is
 * readWithin with the fixed 3000 ms limit.
 */
#include "termlink/serial_link.h"

#include "platform/clock.h"
#include "platform/com_ports.h"
#include "termlink/comm_log.h"

namespace termlink::serial_link {

namespace {

constexpr int kBaudTries[] = {57600, 19200, 0};

}  // namespace

LinkOpening open(int port) {
  // A start outside 1..8 fails at once, without trying any port.
  if (port < kFirstPort || port > kLastPort) return {nullptr, OpenOutcome::PortUnavailable};
  int p = port;
  do {
    for (int baud : kBaudTries) {
      velmora::platform::serial::LineSettings line;
      line.baud = baud;
      auto opened = velmora::link::openSerialLink(velmora::platform::comDevicePath(p), line);
      if (opened.link) return {commlog::attach(std::move(opened.link)), OpenOutcome::Opened};
    }
    // Wraps from 8 to 1, so a start at 6 tries 6, 7, 8, 1, ..., 5, and the loop ends on coming
    // back to the start.
    p = p == kLastPort ? kFirstPort : p + 1;
  } while (p != port);
  return {nullptr, OpenOutcome::PortUnavailable};
}

bool write(Link& link, std::span<const std::uint8_t> data) { return link.write(data); }

std::optional<Bytes> readWithin(Link& link, std::size_t capacity, int timeoutMs) {
  // One deadline serves both the wait and the read, so the whole call stays within timeoutMs.
  const velmora::platform::Deadline deadline(timeoutMs);
  link.waitReadable(deadline);
  const int queued = link.queued();
  if (queued < 0) return std::nullopt;
  // More than 1024 queued bytes are purged and the read fails, so the next read starts on an empty
  // queue.
  if (queued > kQueueDiscardAbove) {
    link.purgeInput();
    return std::nullopt;
  }
  // Takes what waits, or (with nothing queued at the deadline) tells so.
  auto got = link.read(capacity, deadline);
  // A timed-out read still counts as success and hands back whatever bytes it has, possibly none.
  if (got.status == velmora::link::ReadStatus::Data || got.status == velmora::link::ReadStatus::TimedOut)
    return std::move(got.bytes);
  return std::nullopt;
}

std::optional<Bytes> readBounded(Link& link, std::size_t capacity) {
  return readWithin(link, capacity, kReadLimitMs);
}

}  // namespace termlink::serial_link
