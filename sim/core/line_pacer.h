// The wire time of a serial line: at B baud a byte takes 10/B seconds (start
// bit, 8 data bits, stop bit) in each direction. A paced line holds every
// reply back until the host's bytes would have finished arriving and the
// reply itself would have finished leaving, so the host sees the timing of a
// real line. Baud 0 means no pacing.
#pragma once

#include <chrono>
#include <cstddef>

namespace velsim {

class LinePacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit LinePacer(unsigned baud = 0);
  unsigned baud() const { return baud_; }

  // Host bytes taken from the line just now.
  void received(std::size_t count);
  // When a reply of `count` bytes, begun no earlier than `earliest`, has
  // crossed the line; `earliest` itself when the line is not paced.
  Clock::time_point sent_by(std::size_t count, Clock::time_point earliest);

  static Clock::duration wire_time(std::size_t count, unsigned baud);

 private:
  unsigned baud_;
  Clock::time_point inbound_free_{};
  Clock::time_point outbound_free_{};
};

}  // namespace velsim
