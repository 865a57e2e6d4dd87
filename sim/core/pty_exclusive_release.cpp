/*
 * Watches the slave path with inotify for closes and clears exclusive mode with TIOCNXCL on the
 * simulator's own slave descriptor.
 */
#include "sim/core/pty_exclusive_release.h"

#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace velsim {

PtyExclusiveRelease::PtyExclusiveRelease(int slave_fd, const std::string& slave_path)
    : slave_fd_(slave_fd), watch_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (watch_ && ::inotify_add_watch(watch_.get(), slave_path.c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
    watch_.reset();
  }
}

void PtyExclusiveRelease::on_close_events() {
  alignas(inotify_event) char events[1024];
  // Non-blocking, so the loop drains every queued event and ends once none are left.
  while (::read(watch_.get(), events, sizeof events) > 0) {
  }
  release();
}

void PtyExclusiveRelease::release() const { ::ioctl(slave_fd_, TIOCNXCL); }

}  // namespace velsim
