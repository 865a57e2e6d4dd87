/*
 * Computes serial wire time and keeps when inbound host bytes and the last reply finish crossing,
 * so each reply queues behind both.
 */
#include "sim/core/line_pacer.h"

#include <algorithm>

namespace velsim {

namespace {
constexpr long long kBitsPerByte = 10;
}  // namespace

LinePacer::LinePacer(unsigned baud) : baud_(baud) {}

LinePacer::Clock::duration LinePacer::wire_time(std::size_t count, unsigned baud) {
  if (baud == 0) return Clock::duration::zero();
  // At 9600 baud, 96 bytes are 960 bits: 96*10*1e9/9600 ns, which is 100 ms.
  const auto nanoseconds = static_cast<long long>(count) * kBitsPerByte * 1'000'000'000LL / baud;
  return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(nanoseconds));
}

void LinePacer::received(std::size_t count) {
  if (baud_ == 0) return;
  // Counting from the later of now and the previous finish makes chunks arriving back to back add
  // up.
  inbound_free_ = std::max(Clock::now(), inbound_free_) + wire_time(count, baud_);
}

LinePacer::Clock::time_point LinePacer::sent_by(std::size_t count, Clock::time_point earliest) {
  if (baud_ == 0) return earliest;
  const auto start = std::max({earliest, inbound_free_, outbound_free_});
  outbound_free_ = start + wire_time(count, baud_);
  return outbound_free_;
}

}  // namespace velsim
