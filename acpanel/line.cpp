#include "acpanel/line.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>
#include <ctime>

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

bool sendPurged(Link& link, std::span<const std::uint8_t> bytes) {
  purgeBoth(link);
  const bool written = link.write(bytes);
  // The frame leaves the port before the call goes on, so that the next
  // purge never cuts it short (an acknowledgement followed at once by the
  // next request).
  if (written && link.kind() == LinkKind::Serial) ::tcdrain(link.fd());
  return written;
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
