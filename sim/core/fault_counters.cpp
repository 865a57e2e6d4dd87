/*
 * Implements the fault counters: every take() uses one armed occasion under an atomic or a lock,
 * so a thread taking never sees a count another thread is halfway through arming.
 */
#include "sim/core/fault_counters.h"

#include <climits>

namespace velsim {

// compare_exchange_weak reloads `current` when another thread got in first or it fails spuriously,
// so the loop retries and the count never drops below zero.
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

void FaultAfter::arm(std::size_t records) {
  std::lock_guard lock(mutex_);
  after_ = records;
}

void FaultAfter::disarm() {
  std::lock_guard lock(mutex_);
  after_.reset();
}

// Fires once: after arm(3), due(2) is false, due(3) is true, and due(4) is false again because the
// arm was cleared.
bool FaultAfter::due(std::size_t items_sent) {
  std::lock_guard lock(mutex_);
  if (!after_ || items_sent < *after_) return false;
  after_.reset();
  return true;
}

bool FaultAfter::armed() const {
  std::lock_guard lock(mutex_);
  return after_.has_value();
}

void TimedFault::arm(std::chrono::milliseconds delay, unsigned times, Bytes bytes) {
  std::lock_guard lock(mutex_);
  delay_ = delay;
  remaining_ = times;
  bytes_ = std::move(bytes);
}

std::optional<TimedFault::Due> TimedFault::take() {
  std::lock_guard lock(mutex_);
  if (remaining_ == 0) return std::nullopt;
  // UINT_MAX is never decremented, so such an arm hands out its delay and bytes on every call.
  if (remaining_ != UINT_MAX) --remaining_;
  return Due{delay_, bytes_};
}

unsigned TimedFault::pending() const {
  std::lock_guard lock(mutex_);
  return remaining_;
}

}  // namespace velsim
