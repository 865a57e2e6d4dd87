/*
 * arm sets a status, a count and an optional command byte under a mutex; take hands out the status
 * and spends one occasion.
 */
#include "sim/panel/faults.h"

namespace velsim::panels {

void RefusalFault::arm(std::uint8_t status, unsigned times, std::optional<std::uint8_t> only_command) {
  std::lock_guard lock(mutex_);
  status_ = status;
  remaining_ = times;
  command_ = only_command;
}

std::optional<std::uint8_t> RefusalFault::take(std::uint8_t command) {
  std::lock_guard lock(mutex_);
  // A fault armed for another command is left unspent, and kAlways never counts down.
  if (remaining_ == 0 || (command_ && *command_ != command)) return std::nullopt;
  if (remaining_ != kAlways) --remaining_;
  return status_;
}

unsigned RefusalFault::pending() const {
  std::lock_guard lock(mutex_);
  return remaining_;
}

}  // namespace velsim::panels
