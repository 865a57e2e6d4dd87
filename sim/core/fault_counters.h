// Counters of faults a test can arm on a simulated device. Every setter is
// thread-safe and counts occasions: "arm(3)" means the next three occasions
// misbehave.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

#include "sim/core/bytes.h"

namespace velsim {

class FaultCounter {
 public:
  void arm(unsigned times = 1) { remaining_.store(times); }
  // True while armed; each call uses up one occasion.
  bool take();
  unsigned pending() const { return remaining_.load(); }

 private:
  std::atomic<unsigned> remaining_{0};
};

class FaultByte {
 public:
  void arm(std::uint8_t value, unsigned times = 1);
  std::optional<std::uint8_t> take();
  unsigned pending() const;

 private:
  mutable std::mutex mutex_;
  std::uint8_t value_ = 0;
  unsigned remaining_ = 0;
};

// Armed with a number k: due once k items (records, events, ...) have gone
// out, then disarmed.
class FaultAfter {
 public:
  void arm(std::size_t records);
  void disarm();
  bool due(std::size_t items_sent);
  bool armed() const;

 private:
  mutable std::mutex mutex_;
  std::optional<std::size_t> after_;
};

// Armed with a delay, a count and bytes, handed out on each occasion while
// armed: a reply split in two, stray bytes after it, a late answer. A count
// of UINT_MAX never runs out.
class TimedFault {
 public:
  void arm(std::chrono::milliseconds delay, unsigned times = 1, Bytes bytes = {});
  struct Due {
    std::chrono::milliseconds delay;
    Bytes bytes;
  };
  std::optional<Due> take();
  unsigned pending() const;

 private:
  mutable std::mutex mutex_;
  std::chrono::milliseconds delay_{0};
  Bytes bytes_;
  unsigned remaining_ = 0;
};

}  // namespace velsim
