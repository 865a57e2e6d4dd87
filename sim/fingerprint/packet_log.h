// The packets a line or endpoint received, decoded, in order: what tests
// read to see what the host sent (machine, command, parameter, block index,
// length, data). Shared between the transport's thread and the test.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "sim/fingerprint/packets.h"

namespace velsim::fingerprint {

class PacketLog {
 public:
  void add(const Packet& packet);
  void clear();
  std::vector<Packet> packets() const;
  std::size_t size() const;
  // Packets arrive a moment after the host wrote them; false on timeout.
  bool wait_for_size(std::size_t count, std::chrono::milliseconds timeout) const;
  bool wait_until(const std::function<bool(const std::vector<Packet>&)>& ready,
                  std::chrono::milliseconds timeout) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable grown_;
  std::vector<Packet> packets_;
};

}  // namespace velsim::fingerprint
