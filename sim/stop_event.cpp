/*
 * A stop signal built on an eventfd counter. notify adds one, and nothing ever reads the counter
 * back. Once notified, the fd stays readable for every later poll, including the ones in wait_for
 * and in the endpoints' loops.
 */
#include "sim/stop_event.h"

#include <poll.h>
#include <sys/eventfd.h>

#include <cstdint>
#include <system_error>

namespace velsim {

StopEvent::StopEvent() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (!fd_) throw std::system_error(errno, std::generic_category(), "eventfd");
}

void StopEvent::notify() {
  const std::uint64_t one = 1;
  [[maybe_unused]] auto written = ::write(fd_.get(), &one, sizeof one);
}

bool StopEvent::wait_for(std::chrono::milliseconds pause) const {
  pollfd p{fd_.get(), POLLIN, 0};
  // A zero pause makes this a non-blocking check, and a negative result from poll counts as not
  // stopped.
  return ::poll(&p, 1, static_cast<int>(pause.count())) > 0;
}

}  // namespace velsim
