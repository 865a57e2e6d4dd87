// The card-terminal view of what a line or endpoint received: the plain
// bytes of the transport's log, and the frames among them.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

#include "sim/card/traffic_scan.h"
#include "sim/core/byte_log.h"

namespace velsim {

class ReceivedLog {
 public:
  explicit ReceivedLog(ByteLog& log) : log_(log) {}
  ReceivedLog(const ReceivedLog&) = delete;
  ReceivedLog& operator=(const ReceivedLog&) = delete;

  void clear() { log_.clear(); }
  Bytes bytes() const { return log_.bytes(); }
  std::size_t size() const { return log_.size(); }

  // The well-formed frames among the bytes received so far.
  Traffic traffic() const { return scan_traffic(log_.bytes()); }
  std::vector<WakeFrame> wake_frames() const { return traffic().wake_frames; }
  std::vector<NewFrame> new_frames() const { return traffic().new_frames; }
  std::vector<OldFrame> old_frames() const { return traffic().old_frames; }

  // See ByteLog: false on timeout.
  bool wait_for_size(std::size_t count, std::chrono::milliseconds timeout) const {
    return log_.wait_for_size(count, timeout);
  }
  bool wait_until(const std::function<bool(const Traffic&)>& ready, std::chrono::milliseconds timeout) const {
    return log_.wait_until([&](ByteView bytes) { return ready(scan_traffic(bytes)); }, timeout);
  }

 private:
  ByteLog& log_;
};

}  // namespace velsim
