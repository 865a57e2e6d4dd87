/*
 * A byte log shared by two threads. One mutex guards bytes_, append wakes waiters through grown_,
 * and the two wait functions check their condition under the same mutex, so a waiter never misses
 * bytes appended before it started waiting.
 */
#include "sim/received_log.h"

namespace velsim {

void ReceivedLog::append(ByteView bytes) {
  {
    std::lock_guard lock(mutex_);
    velsim::append(bytes_, bytes);
  }
  // Waiters are notified after the lock is released, so a woken waiter can take the mutex without
  // blocking on the appender.
  grown_.notify_all();
}

void ReceivedLog::clear() {
  std::lock_guard lock(mutex_);
  bytes_.clear();
}

Bytes ReceivedLog::bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

std::size_t ReceivedLog::size() const {
  std::lock_guard lock(mutex_);
  return bytes_.size();
}

// The bytes are copied under the lock and scanned outside it, so a slow scan does not hold up
// append.
Traffic ReceivedLog::traffic() const { return scan_traffic(bytes()); }

bool ReceivedLog::wait_for_size(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return grown_.wait_for(lock, timeout, [&] { return bytes_.size() >= count; });
}

bool ReceivedLog::wait_until(const std::function<bool(const Traffic&)>& ready,
                             std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The whole log is rescanned under the mutex on every wake-up. `ready` must not call back into
  // this log, because the mutex is not recursive and the call would deadlock.
  return grown_.wait_for(lock, timeout, [&] { return ready(scan_traffic(bytes_)); });
}

}  // namespace velsim
