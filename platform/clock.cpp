/*
 * Wraps the steady clock, thread pauses and local time for the rest of the platform code.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace velmora::platform {

std::uint64_t tickMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void sleepMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::tm localNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm {};
  localtime_r(&now, &tm);
  return tm;
}

std::string formatLocalNow(const char* format) {
  std::tm tm = localNow();
  char buf[128];
  // strftime returns 0 when the result does not fit in 128 bytes, which gives an empty string.
  std::size_t n = std::strftime(buf, sizeof buf, format, &tm);
  return std::string(buf, n);
}

int Deadline::remainingMs() const {
  std::uint64_t now = tickMs();
  // Clamped so that a passed deadline yields 0 instead of an unsigned wrap.
  return now >= end_ ? 0 : static_cast<int>(end_ - now);
}

}  // namespace velmora::platform
