/*
 * Keeps received packets in order under one mutex; add wakes every waiter through the condition
 * variable, and readers get copies rather than the live vector.
 */
#include "sim/fingerprint/packet_log.h"

namespace velsim::fingerprint {

void PacketLog::add(const Packet& packet) {
  {
    std::lock_guard lock(mutex_);
    packets_.push_back(packet);
  }
  grown_.notify_all();
}

void PacketLog::clear() {
  std::lock_guard lock(mutex_);
  packets_.clear();
}

std::vector<Packet> PacketLog::packets() const {
  std::lock_guard lock(mutex_);
  return packets_;
}

std::size_t PacketLog::size() const {
  std::lock_guard lock(mutex_);
  return packets_.size();
}

bool PacketLog::wait_for_size(std::size_t count, std::chrono::milliseconds timeout) const {
  return wait_until([count](const std::vector<Packet>& p) { return p.size() >= count; }, timeout);
}

bool PacketLog::wait_until(const std::function<bool(const std::vector<Packet>&)>& ready,
                           std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The predicate runs under the lock against the live packets, so spurious wakeups just re-test
  // it; clear never notifies.
  return grown_.wait_for(lock, timeout, [&] { return ready(packets_); });
}

}  // namespace velsim::fingerprint
