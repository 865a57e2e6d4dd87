// Model of one card attendance terminal: what it remembers and the faults
// armed on it. Transports and command handlers change the state through
// update(); tests read it through snapshot().
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/card/faults.h"
#include "sim/card/record_store.h"
#include "sim/card/rosters.h"
#include "sim/core/bytes.h"
#include "sim/core/date_time.h"

namespace velsim {

enum class Generation { OldType, NewType };

// "old-type" / "new-type"
std::string_view to_string(Generation generation);

// Address of a setting or list entry in the new-type "write" command.
struct SettingKey {
  std::uint8_t sub = 0;
  std::uint8_t param = 0;
  friend auto operator<=>(const SettingKey&, const SettingKey&) = default;
};

struct TerminalState {
  std::uint8_t machine_number = 1;
  TerminalClock clock;

  // New-type: payload of the last write per (sub, param).
  std::map<SettingKey, Bytes> settings;

  // Old-type: payload of the last accepted data frame per command code, and
  // the commands without data that were carried out, in order.
  std::map<std::uint8_t, Bytes> old_command_data;
  std::vector<std::uint8_t> old_commands_run;

  // Card, name and message lists, bells, old-type roster data.
  Rosters rosters;

  // Stored punches and the record dialogues under way.
  RecordStore records;

  // New-type link numbering. The first frame the terminal sends carries 1.
  std::uint8_t last_sequence = 0;
  std::optional<Bytes> last_frame;        // as first sent, with a correct checksum
  std::vector<std::uint8_t> acknowledged;  // sequence bytes the host acknowledged, in order
};

class CardTerminal {
 public:
  explicit CardTerminal(Generation generation, std::uint8_t machine_number = 1);
  CardTerminal(const CardTerminal&) = delete;
  CardTerminal& operator=(const CardTerminal&) = delete;

  Generation generation() const { return generation_; }
  std::uint8_t machine_number() const;
  // The byte a terminal of this generation answers a wake-up with.
  std::uint8_t wake_answer() const;

  Faults& faults() { return faults_; }

  TerminalState snapshot() const;

  // Runs `change(TerminalState&)` under the terminal's lock.
  template <typename Change>
  decltype(auto) update(Change&& change) {
    std::lock_guard lock(mutex_);
    return std::forward<Change>(change)(state_);
  }

 private:
  const Generation generation_;
  mutable std::mutex mutex_;
  TerminalState state_;
  Faults faults_;
};

}  // namespace velsim
