/*
 * A stop flag built on a non-blocking eventfd. notify adds one to its counter, and nothing in this
 * class reads it back, so the descriptor stays readable from then on; both waits poll it with a
 * timeout.
 */
#include "sim/core/stop_event.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>

#include <cerrno>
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

bool StopEvent::wait_until(std::chrono::steady_clock::time_point deadline) const {
  pollfd p{fd_.get(), POLLIN, 0};
  for (;;) {
    // The time left is recomputed on each pass, so a wakeup by a signal (EINTR) resumes with what
    // remains instead of the full span.
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= decltype(left)::zero()) return false;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const timespec timeout{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    const int ready = ::ppoll(&p, 1, &timeout, nullptr);
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

bool StopEvent::wait_for(std::chrono::milliseconds pause) const {
  pollfd p{fd_.get(), POLLIN, 0};
  return ::poll(&p, 1, static_cast<int>(pause.count())) > 0;
}

}  // namespace velsim
