// Every byte an endpoint received, in order, shared between the endpoint's
// thread and the test that inspects it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "sim/traffic_scan.h"

namespace velsim {

class ReceivedLog {
 public:
  void append(ByteView bytes);
  void clear();

  Bytes bytes() const;
  std::size_t size() const;

  // The well-formed frames among the bytes received so far.
  Traffic traffic() const;
  std::vector<WakeFrame> wake_frames() const { return traffic().wake_frames; }
  std::vector<NewFrame> new_frames() const { return traffic().new_frames; }
  std::vector<OldFrame> old_frames() const { return traffic().old_frames; }

  // The endpoint's thread logs bytes a moment after the host wrote them, so a
  // test checks the log after waiting for what it expects; false on timeout.
  bool wait_for_size(std::size_t count, std::chrono::milliseconds timeout) const;
  bool wait_until(const std::function<bool(const Traffic&)>& ready, std::chrono::milliseconds timeout) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable grown_;
  Bytes bytes_;
};

}  // namespace velsim
