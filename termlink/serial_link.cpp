#include "termlink/serial_link.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/com_ports.h"
#include "platform/serial_port.h"
#include "termlink/comm_log.h"
#include "termlink/errors.h"
#include "termlink/library_state.h"

namespace termlink::serial_link {

namespace ps = velmora::platform::serial;

namespace {

constexpr int kBaudTries[] = {57600, 19200, 0};

int tryOpen(int port, int baud) {
  lib().lastError = kNoError;
  ps::LineSettings line;
  line.baud = baud;
  int fd = ps::open(velmora::platform::comDevicePath(port), line);
  if (fd == -1) lib().lastError = kErrPortOpen;
  return fd > 0 ? fd : 0;
}

}  // namespace

int open(int port) {
  if (port < kFirstPort || port > kLastPort) {
    lib().lastError = kErrPortOpen;
    return 0;
  }
  int p = port;
  do {
    for (int baud : kBaudTries) {
      if (int fd = tryOpen(p, baud)) {
        lib().serialHandle = fd;
        commlog::open();
        return fd;
      }
    }
    p = p == kLastPort ? kFirstPort : p + 1;
  } while (p != port);
  return 0;
}

void close(int handle) {
  if (handle == 0) return;
  ps::close(handle);
  if (lib().serialHandle == handle) lib().serialHandle = 0;
  commlog::close();
}

bool write(int handle, std::span<const std::uint8_t> data) {
  bool ok = ps::writeAll(handle, data);
  commlog::record(commlog::Direction::Sent, data, !ok);
  return ok;
}

std::optional<Bytes> readWithin(int handle, std::size_t capacity, int timeoutMs) {
  velmora::platform::Deadline deadline(timeoutMs);
  for (;;) {
    int queued = ps::queued(handle);
    if (queued < 0) return std::nullopt;
    if (queued > kQueueDiscardAbove) {
      ps::purgeInput(handle);
      return std::nullopt;
    }
    if (queued > 0) {
      Bytes buf(std::min<std::size_t>(static_cast<std::size_t>(queued), capacity));
      int n = ps::readSome(handle, buf.data(), buf.size());
      if (n < 0) return std::nullopt;
      buf.resize(static_cast<std::size_t>(n));
      commlog::record(commlog::Direction::Received, buf);
      return buf;
    }
    if (deadline.passed()) {
      commlog::record(commlog::Direction::Received, {});
      return Bytes {};
    }
    ps::waitReadable(handle, deadline.remainingMs());
  }
}

std::optional<Bytes> readBounded(int handle, std::size_t capacity) {
  return readWithin(handle, capacity, kReadLimitMs);
}

}  // namespace termlink::serial_link
