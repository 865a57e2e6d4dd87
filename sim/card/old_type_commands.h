// The commands of old-type terminals: which of them carry a data frame, how
// long it must be, and what the terminal does with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "sim/card/card_terminal.h"

namespace velsim {

inline constexpr std::uint8_t kOldSetClockCommand = 2;

struct OldCommand {
  static constexpr std::size_t kNoData = 0;
  static constexpr std::size_t kAnyLength = std::numeric_limits<std::size_t>::max();

  std::uint8_t code = 0;
  // kNoData, kAnyLength (one byte or more) or the exact payload length.
  std::size_t data_size = kNoData;
  // Carries the command out; false refuses it. `data` is empty for commands without data.
  bool (*apply)(CardTerminal& terminal, std::uint8_t code, ByteView data) = nullptr;

  bool carries_data() const { return data_size != kNoData; }
  bool accepts(std::size_t payload_size) const;
};

// Commands missing from the table carry no data and are only recorded as run.
const OldCommand& find_old_command(std::uint8_t code);

}  // namespace velsim
