// Model of one clock: who it is (ID, model), what it remembers (records
// with their read mark, real-time records, settings the host changed) and
// the faults armed on it. Sessions change the state through update(); tests
// read it through snapshot().
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sim/clock/attendance_record.h"
#include "sim/clock/card_lists/card_list_state.h"
#include "sim/clock/clock_memory.h"
#include "sim/clock/faults.h"
#include "sim/clock/ic_cards/ic_card_state.h"
#include "sim/clock/models.h"
#include "sim/clock/settings/clock_settings.h"
#include "sim/core/date_time.h"

namespace velsim::clocks {

// Stored records and how far the host has read them.
struct ClockRecords {
  std::vector<AttendanceRecord> stored;  // oldest first
  // Records before the mark count as read: "CI01" counts the others, the
  // reads continue from the mark and "CJ" discards the records before it.
  std::size_t read_mark = 0;
  // The record "CA" sends again: the one "CB" or "CA" sent last.
  std::optional<std::size_t> last_single;
  // Where the last block frame began ("CA3" answers the records before it).
  std::size_t last_block_start = 0;
  // Records presented but not yet taken by the host's real-time reads.
  std::deque<AttendanceRecord> live;

  std::size_t unread() const { return stored.size() - read_mark; }
};

struct ClockState {
  unsigned id = 1;
  ClockModel model;
  // Replies carry a check byte after the end character.
  bool checks_frames = false;
  TerminalClock clock;
  unsigned baud = 9600;
  bool test_mode = false;
  // The state character records get by default ("CZ").
  char default_state = '0';
  unsigned record_capacity = 30000;
  unsigned pass_record_capacity = 5000;
  ClockRecords records;
  // Commands answered "NSPT" besides those the model does not know, by the
  // text they start with (e.g. "CA9").
  std::set<std::string> refused_commands;
  // What the host told the clock in real-time feedback ("EM") and answers
  // about lost records ("EU"), in order.
  std::vector<std::string> feedback;
  // RAM, EEPROM and flash as the maintenance commands see them.
  ClockMemory memory;
  ClockSettings settings;
  IcCardState ic_cards;
  CardListState card_lists;
  // A consumption terminal answers "CM" with its money sum, other clocks
  // with their mode bytes.
  bool consumption_terminal = false;
  std::uint32_t money_sum = 0;
  // Times the door was opened on command ("CQ").
  unsigned door_openings = 0;
  // Every command the clock carried out, in order.
  std::vector<std::string> commands_run;
};

class ClockDevice {
 public:
  // Throws std::invalid_argument for an ID outside 1..65535. A clock checks
  // its frames when its model is of order 3.
  explicit ClockDevice(unsigned id, ClockModel model = usual_model(547));
  ClockDevice(const ClockDevice&) = delete;
  ClockDevice& operator=(const ClockDevice&) = delete;

  unsigned id() const;
  ClockFaults& faults() { return faults_; }

  ClockState snapshot() const;

  // Runs `change(ClockState&)` under the clock's lock.
  template <typename Change>
  decltype(auto) update(Change&& change) {
    std::lock_guard lock(mutex_);
    return std::forward<Change>(change)(state_);
  }

  // Stores records (oldest first), after those already stored.
  void store(const std::vector<AttendanceRecord>& records);
  // A card presented now: stored, and waiting for the real-time reads.
  void present(std::uint64_t card_number, std::uint8_t state = 0);

 private:
  mutable std::mutex mutex_;
  ClockState state_;
  ClockFaults faults_;
};

}  // namespace velsim::clocks
