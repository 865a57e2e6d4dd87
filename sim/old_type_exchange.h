// The terminal's side of one old-type exchange: wake-up with a command, the
// host's 0x15, then the data frame when the command carries data.
#pragma once

#include <cstdint>
#include <string_view>

#include "sim/card_terminal.h"
#include "sim/old_type_commands.h"

namespace velsim {

class OldTypeExchange {
 public:
  // The byte to answer the wake-up with.
  std::uint8_t on_wake(CardTerminal& terminal, std::uint8_t command);
  bool expects_nak() const { return stage_ == Stage::AwaitNak; }
  bool expects_data() const { return stage_ == Stage::AwaitData; }
  // The host's 0x15: commands without data are carried out now.
  Bytes on_nak(CardTerminal& terminal);
  Bytes on_data_frame(CardTerminal& terminal, ByteView payload, std::string_view where);
  Bytes on_bad_data_frame(std::string_view where);
  void reset() { stage_ = Stage::Idle; }

 private:
  enum class Stage { Idle, AwaitNak, AwaitData };
  Stage stage_ = Stage::Idle;
  const OldCommand* command_ = nullptr;
};

}  // namespace velsim
