/*
 * Carries the parts of every link that do not depend on its kind: the subclass supplies writeOnce,
 * readNow and closeDescriptor, while write, read, the waits, the queued count and close work on
 * the shared descriptor. Each write, read and close is reported to the tap when one is set,
 * failures included. A read polls, then reads without waiting, and goes round again while readNow
 * says nothing is there yet.
 */
#include "platform/link/link.h"

#include <poll.h>
#include <sys/ioctl.h>

namespace velmora::link {

namespace {

// True when the descriptor is ready for `events` (or reports an error or a
// hang-up, which the next call then reads) before the deadline passes.
bool waitFor(int fd, short events, const Deadline& deadline) {
  if (fd < 0) return false;
  for (;;) {
    pollfd p{fd, events, 0};
    // The remaining time is asked for again on each pass, so a retry after EINTR waits only for
    // what is left of the deadline.
    const int n = ::poll(&p, 1, deadline.remainingMs());
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) return false;
  }
}

}  // namespace

Link::~Link() = default;

bool Link::write(std::span<const std::uint8_t> bytes) {
  const bool ok = isOpen() && writeOnce(bytes);
  if (tap_ != nullptr) tap_->sent(*this, bytes, ok);
  return ok;
}

ReadResult Link::read(std::size_t capacity, const Deadline& deadline) {
  ReadResult result;
  if (!isOpen()) {
    result.status = ReadStatus::Failed;
  } else {
    for (;;) {
      const bool ready = waitFor(fd_, POLLIN, deadline);
      if (ready) {
        result.bytes.resize(capacity);
        const long n = readNow(result.bytes.data(), capacity);
        if (n > 0) {
          result.bytes.resize(static_cast<std::size_t>(n));
          result.status = ReadStatus::Data;
          break;
        }
        result.bytes.clear();
        if (n == 0) {
          result.status = ReadStatus::Closed;
          break;
        }
        // Readiness with nothing to read falls through to the deadline check and goes back to
        // polling.
        if (n != kNothingYet) {
          result.status = ReadStatus::Failed;
          break;
        }
      }
      if (deadline.passed()) {
        result.status = ReadStatus::TimedOut;
        break;
      }
    }
  }
  if (tap_ != nullptr) tap_->received(*this, result);
  return result;
}

bool Link::waitReadable(const Deadline& deadline) const { return waitFor(fd_, POLLIN, deadline); }

bool Link::waitWritable(const Deadline& deadline) const { return waitFor(fd_, POLLOUT, deadline); }

int Link::queued() const {
  int n = 0;
  if (!isOpen() || ::ioctl(fd_, FIONREAD, &n) != 0) return -1;
  return n;
}

// fd_ is -1 before the tap hears of it, so the tap sees a closed link; a second close does nothing
// and reports nothing.
void Link::close() {
  if (!isOpen()) return;
  closeDescriptor(fd_);
  fd_ = -1;
  if (tap_ != nullptr) tap_->closed(*this);
}

}  // namespace velmora::link
