/*
 * Implements the clock's locked accessors: each method takes the clock's mutex before it touches
 * the state, so sessions and tests only ever see whole changes. Construction checks the ID and
 * decides frame checking from the model.
 */
#include "sim/clock/clock_device.h"

#include <stdexcept>

#include "sim/clock/wire.h"

namespace velsim::clocks {

ClockDevice::ClockDevice(unsigned id, ClockModel model) {
  // IDs below 1 or above wire::kMaxClockId throw before any state is set.
  if (id < 1 || id > wire::kMaxClockId) throw std::invalid_argument("clock ID must be 1..65535");
  state_.id = id;
  // Read from the model before it is moved into the state, because a moved-from model can no
  // longer be relied on.
  state_.checks_frames = version_order(model.number) == 3;
  state_.model = std::move(model);
}

unsigned ClockDevice::id() const {
  std::lock_guard lock(mutex_);
  return state_.id;
}

ClockState ClockDevice::snapshot() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void ClockDevice::store(const std::vector<AttendanceRecord>& records) {
  std::lock_guard lock(mutex_);
  state_.records.stored.insert(state_.records.stored.end(), records.begin(), records.end());
}

void ClockDevice::present(std::uint64_t card_number, std::uint8_t state) {
  std::lock_guard lock(mutex_);
  // The same record goes to both lists, stamped with the clock's own time: stored for counts and
  // reads, live for the real-time polls.
  const auto record = make_record(state_.model, card_number, state_.clock.now(), state);
  state_.records.stored.push_back(record);
  state_.records.live.push_back(record);
}

}  // namespace velsim::clocks
