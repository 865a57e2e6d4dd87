/*
 * Counts down armed fault occasions. FaultCounter uses a lock-free compare-and-swap loop, and
 * FaultByte uses a mutex so its byte and count change together. clear disarms every counter and
 * the wake-up answer.
 */
#include "sim/faults.h"

namespace velsim {

bool FaultCounter::take() {
  unsigned current = remaining_.load();
  while (current > 0) {
    if (remaining_.compare_exchange_weak(current, current - 1)) return true;
  }
  return false;
}

void FaultByte::arm(std::uint8_t value, unsigned times) {
  std::lock_guard lock(mutex_);
  value_ = value;
  remaining_ = times;
}

std::optional<std::uint8_t> FaultByte::take() {
  std::lock_guard lock(mutex_);
  if (remaining_ == 0) return std::nullopt;
  --remaining_;
  return value_;
}

unsigned FaultByte::pending() const {
  std::lock_guard lock(mutex_);
  return remaining_;
}

void Faults::clear() {
  for (auto* counter : {&silent_wakeups, &silent_commands, &bad_checksums, &stale_replies, &refusals}) {
    counter->arm(0);
  }
  wrong_wakeup_answer.arm(0, 0);
}

}  // namespace velsim
