// One access-control panel on a line: its state, its faults, and what it
// does with a request the line session has framed. Thread-safe: the line's
// thread runs requests while a test looks at or changes the state.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "sim/panel/commands.h"
#include "sim/panel/faults.h"
#include "sim/panel/panel_state.h"

namespace velsim::panels {

class PanelDevice {
 public:
  // Throws std::invalid_argument for an address above 128. The clock starts at the computer's UTC time.
  PanelDevice(Generation generation, unsigned address);

  unsigned address() const { return address_; }
  Generation generation() const { return generation_; }

  PanelState snapshot() const;
  // Changes the state under the panel's lock (memory contents, mode, version, ...).
  void modify(const std::function<void(PanelState&)>& change);

  // Record memory.
  void add_transaction(std::uint8_t site, std::uint16_t card, const DateTime& when, std::uint8_t code,
                       std::uint8_t flag = 0);
  // False on an older panel, which keeps no events.
  bool add_event(const DateTime& when, std::uint8_t code, std::uint8_t flag = 0);
  void fill(std::size_t count);  // generate_records(count, generation()) appended
  void store(const std::vector<Record>& records);

  PanelFaults& faults() { return faults_; }

  // Runs a framed request whose data length fits `command`; nothing when the panel stays silent.
  std::optional<Answer> run(const Command& command, ByteView data);

 private:
  Generation generation_;
  unsigned address_;
  mutable std::mutex mutex_;
  PanelState state_;
  PanelFaults faults_;
};

}  // namespace velsim::panels
