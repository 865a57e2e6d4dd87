/*
 * Gathers a block frame byte by byte and checks its sum once the length from the count byte is
 * reached. For example, a count of 2 means 2 × 16 + 2 = 34 bytes.
 */
#include "pellowif/block_frame.h"

namespace pellowif::block_frame {

std::uint8_t sumOf(std::span<const std::uint8_t> bytes) {
  std::uint8_t sum = 0;
  for (std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  return sum;
}

Status Reader::feed(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) {
    // After Complete or BadCheck, further bytes are not taken.
    if (status_ != Status::NeedMore) break;
    frame_.push_back(b);
    if (frame_.size() == expected()) {
      const auto body = std::span<const std::uint8_t>(frame_).first(frame_.size() - 1);
      status_ = sumOf(body) == frame_.back() ? Status::Complete : Status::BadCheck;
    }
  }
  return status_;
}

std::span<const std::uint8_t> Reader::records() const {
  if (status_ != Status::Complete) return {};
  // The span leaves out the count byte and the check byte.
  return std::span<const std::uint8_t>(frame_).subspan(1, frame_.size() - 2);
}

}  // namespace pellowif::block_frame
