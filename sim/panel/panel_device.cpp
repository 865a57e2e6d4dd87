/*
 * Holds one panel's state behind a mutex. Tests read a copy with snapshot, change it with modify,
 * or add records, and the line session runs commands through run, each under the same lock. The
 * constructor fixes generation and address, sets the version by generation, starts the clock at
 * the current UTC time and fills memory with its own indexes.
 */
#include "sim/panel/panel_device.h"

#include <stdexcept>
#include <string>

#include "sim/panel/wire.h"

namespace velsim::panels {

PanelDevice::PanelDevice(Generation generation, unsigned address) : generation_(generation), address_(address) {
  // Addresses run from 0 to 128; anything higher throws before any state is set.
  if (address > wire::kMaxAddress) throw std::invalid_argument("panel address " + std::to_string(address) + " above 128");
  state_.generation = generation;
  state_.address = address;
  state_.version = generation == Generation::Older ? 0x12 : 0x21;
  state_.clock.set(current_utc_time());
  // Memory byte i holds i, so a read at address 0x10 with count 3 returns 10 11 12.
  for (std::size_t i = 0; i < state_.memory.size(); ++i) state_.memory[i] = static_cast<std::uint8_t>(i);
}

PanelState PanelDevice::snapshot() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void PanelDevice::modify(const std::function<void(PanelState&)>& change) {
  std::lock_guard lock(mutex_);
  change(state_);
}

void PanelDevice::add_transaction(std::uint8_t site, std::uint16_t card, const DateTime& when, std::uint8_t code,
                                  std::uint8_t flag) {
  store({transaction(site, card, when, code, flag)});
}

bool PanelDevice::add_event(const DateTime& when, std::uint8_t code, std::uint8_t flag) {
  // The older generation keeps no events, and false tells the caller that nothing was stored.
  if (generation_ == Generation::Older) return false;
  store({event(when, code, flag)});
  return true;
}

void PanelDevice::fill(std::size_t count) { store(generate_records(count, generation_)); }

void PanelDevice::store(const std::vector<Record>& records) {
  std::lock_guard lock(mutex_);
  for (const auto& r : records) {
    // Events are skipped for the older generation here as well, so fill never gives it events.
    if (generation_ == Generation::Older && r.kind == Record::Kind::Event) continue;
    state_.records.push_back(r);
  }
}

std::optional<Answer> PanelDevice::run(const Command& command, ByteView data) {
  std::lock_guard lock(mutex_);
  const bool acknowledgement = command.byte == wire::kAccepted || command.byte == wire::kRejected;
  // Any request other than an acknowledgement clears the acknowledgement the panel was awaiting
  // (read_mode sets Mode), so only an acknowledgement that comes straight after still sees it.
  if (!acknowledgement) state_.awaited = AwaitedAck::None;
  return command.run(state_, data);
}

}  // namespace velsim::panels
