#include "acpanel/line.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <thread>

#include "acpanel/wire.h"

namespace acpanel::line {

using velmora::link::Link;
using velmora::link::LinkKind;

void purgeBoth(Link& link) {
  if (!link.isOpen()) return;
  link.purgeInput();
  // Only bytes still queued for sending are discarded. A pseudo-terminal
  // reports none (it hands every write straight to the other side), and
  // flushing it anyway could drop a write the other side has not yet
  // taken, such as the acknowledgement just before the next request.
  int unsent = 0;
  if (link.kind() == LinkKind::Serial && ::ioctl(link.fd(), TIOCOUTQ, &unsent) == 0 && unsent > 0) {
    ::tcflush(link.fd(), TCOFLUSH);
  }
}

namespace {

using std::chrono::microseconds;
using std::chrono::steady_clock;

// A write may take this long per byte to leave the port.
constexpr auto kWritePerByte = std::chrono::milliseconds(10);
// One character on the line (ten bits).
constexpr microseconds kCharacterTime{10 * 1000000 / wire::kBaud};

// Waits until the bytes queued for sending have left the port, at most
// `limit`. A port held back (hardware flow control with the other side not
// ready) would otherwise keep the call forever: what is still queued then
// is discarded and the write counts as failed.
bool drained(Link& link, steady_clock::duration limit) {
  const auto end = steady_clock::now() + limit;
  for (;;) {
    int unsent = 0;
    if (::ioctl(link.fd(), TIOCOUTQ, &unsent) != 0 || unsent <= 0) break;
    const auto now = steady_clock::now();
    if (now >= end) {
      ::tcflush(link.fd(), TCOFLUSH);
      return false;
    }
    // About the time the queued bytes take on the line.
    const steady_clock::duration due = kCharacterTime * unsent;
    std::this_thread::sleep_for(std::min(due, end - now));
  }
  // Only the port's own transmitter is left, which its driver bounds.
  ::tcdrain(link.fd());
  return true;
}

}  // namespace

bool sendPurged(Link& link, std::span<const std::uint8_t> bytes) {
  purgeBoth(link);
  if (!link.write(bytes)) return false;
  // The frame leaves the port before the call goes on, so that the next
  // purge never cuts it short (an acknowledgement followed at once by the
  // next request).
  if (link.kind() != LinkKind::Serial) return true;
  return drained(link, kWritePerByte * static_cast<long>(bytes.size()));
}

bool byteWithin(const Link& link, std::chrono::microseconds wait) {
  if (!link.isOpen()) return false;
  const auto end = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(end - std::chrono::steady_clock::now());
    if (left.count() < 0) return false;
    timespec timeout{static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
    pollfd p{link.fd(), POLLIN, 0};
    const int n = ::ppoll(&p, 1, &timeout, nullptr);
    if (n > 0) return (p.revents & POLLIN) != 0;
    if (n == 0 || errno != EINTR) return false;
  }
}

}  // namespace acpanel::line
