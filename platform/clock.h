// Monotonic milliseconds, pauses and local time.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace velmora::platform {

// Milliseconds on a monotonic clock (stands for the system tick count).
std::uint64_t tickMs();

// Pauses the calling thread; protocol pauses keep their exact lengths.
void sleepMs(int ms);

// The local time now, broken down.
std::tm localNow();

// Local time now through strftime, e.g. "%Y%m%d%H%M%S".
std::string formatLocalNow(const char* format);

// A deadline on the monotonic clock.
class Deadline {
 public:
  explicit Deadline(int ms) : end_(tickMs() + static_cast<std::uint64_t>(ms < 0 ? 0 : ms)) {}
  bool passed() const { return tickMs() >= end_; }
  // Milliseconds left, 0 once passed.
  int remainingMs() const;

 private:
  std::uint64_t end_;
};

}  // namespace velmora::platform
