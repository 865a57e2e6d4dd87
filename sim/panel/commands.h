// The commands a panel takes: for each command byte the data lengths a
// request carries on either generation (several where one command byte has
// a short and a long form) and what the panel does with it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/core/bytes.h"
#include "sim/panel/panel_state.h"

namespace velsim::panels {

struct Answer {
  std::uint8_t status = 0;
  Bytes data;
  bool record = false;  // a record reply (the garbled-record faults apply)
};

// Nothing: the panel sends no reply (the host's acknowledgements).
using CommandHandler = std::optional<Answer> (*)(PanelState& state, ByteView data);

struct Command {
  std::uint8_t byte = 0;
  std::vector<std::size_t> older_lengths;  // ascending
  std::vector<std::size_t> newer_lengths;  // ascending
  CommandHandler run = nullptr;
  const std::vector<std::size_t>& lengths(Generation g) const {
    return g == Generation::Older ? older_lengths : newer_lengths;
  }
};

// nullptr for a command byte the panels do not know.
const Command* find_command(std::uint8_t byte);

}  // namespace velsim::panels
