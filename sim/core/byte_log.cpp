/*
 * Keeps a growing byte buffer behind a mutex. append wakes every waiter, and both wait functions
 * block on the condition variable until a size or a predicate holds or the timeout passes.
 */
#include "sim/core/byte_log.h"

namespace velsim {

void ByteLog::append(ByteView bytes) {
  {
    std::lock_guard lock(mutex_);
    velsim::append(bytes_, bytes);
  }
  // Notifies after the lock is released, so a woken waiter can take the lock at once.
  grown_.notify_all();
}

void ByteLog::clear() {
  std::lock_guard lock(mutex_);
  bytes_.clear();
}

Bytes ByteLog::bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

std::size_t ByteLog::size() const {
  std::lock_guard lock(mutex_);
  return bytes_.size();
}

bool ByteLog::wait_for_size(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return grown_.wait_for(lock, timeout, [&] { return bytes_.size() >= count; });
}

bool ByteLog::wait_until(const std::function<bool(ByteView)>& ready, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // ready runs under the lock and sees the whole buffer as it stands. If it is already true, the
  // call returns without waiting.
  return grown_.wait_for(lock, timeout, [&] { return ready(bytes_); });
}

}  // namespace velsim
