/*
 * Queues outputs under a mutex and counts them on an eventfd, so a transport polling fd() wakes
 * when something waits.
 */
#include "sim/core/line_speaker.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>

namespace velsim {

LineSpeaker::LineSpeaker() : ready_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (!ready_) throw std::system_error(errno, std::generic_category(), "eventfd");
}

void LineSpeaker::say(LineOutput output) {
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(output));
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] auto written = ::write(ready_.get(), &one, sizeof one);
}

void LineSpeaker::say(ByteView bytes) {
  LineOutput output;
  output.add(bytes);
  say(std::move(output));
}

std::deque<LineOutput> LineSpeaker::take_all() {
  std::uint64_t count = 0;
  // Reading first resets the counter; a say() landing before the queue is taken writes it again,
  // so no queued output is left without a wake-up.
  [[maybe_unused]] auto got = ::read(ready_.get(), &count, sizeof count);
  std::lock_guard lock(mutex_);
  return std::exchange(queued_, {});
}

}  // namespace velsim
