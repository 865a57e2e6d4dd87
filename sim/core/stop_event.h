// Wakes an endpoint thread out of poll() when its owner shuts it down.
#pragma once

#include <chrono>

#include "sim/core/unique_fd.h"

namespace velsim {

class StopEvent {
 public:
  StopEvent();
  void notify();
  // Becomes readable once notify() was called.
  int fd() const { return fd_.get(); }
  // Sleeps up to `pause`; true when the stop came first.
  bool wait_for(std::chrono::milliseconds pause) const;
  // Sleeps until `deadline` (to the microsecond); true when the stop came first.
  bool wait_until(std::chrono::steady_clock::time_point deadline) const;

 private:
  UniqueFd fd_;
};

}  // namespace velsim
