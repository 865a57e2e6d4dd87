/*
 * Counting state of the refusal and block-drop faults, each under its own mutex so a test can arm
 * them while the line's thread takes them.
 */
#include "sim/fingerprint/faults.h"

namespace velsim::fingerprint {

void RefusalFault::arm(std::uint32_t value, unsigned times, std::optional<std::uint8_t> only_command,
                       std::optional<std::uint16_t> only_block) {
  std::lock_guard lock(mutex_);
  value_ = value;
  remaining_ = times;
  command_ = only_command;
  block_ = only_block;
}

std::optional<std::uint32_t> RefusalFault::take(std::uint8_t command, std::uint16_t block) {
  std::lock_guard lock(mutex_);
  // A mismatched filter, or no occasion left, uses up nothing; kAlways is never counted down.
  if (remaining_ == 0 || (command_ && *command_ != command) || (block_ && *block_ != block)) return std::nullopt;
  if (remaining_ != kAlways) --remaining_;
  return value_;
}

unsigned RefusalFault::pending() const {
  std::lock_guard lock(mutex_);
  return remaining_;
}

void BlockDrop::arm(std::size_t blocks_answered) {
  std::lock_guard lock(mutex_);
  left_ = blocks_answered;
}

void BlockDrop::disarm() {
  std::lock_guard lock(mutex_);
  left_.reset();
}

bool BlockDrop::armed() const {
  std::lock_guard lock(mutex_);
  return left_.has_value();
}

bool BlockDrop::take_block() {
  std::lock_guard lock(mutex_);
  if (!left_) return false;
  // left_ counts the blocks still to answer. With arm(2), two calls answer (leaving 1, then 0) and
  // the third returns true and disarms.
  if (*left_ == 0) {
    left_.reset();
    return true;
  }
  --*left_;
  return false;
}

}  // namespace velsim::fingerprint
