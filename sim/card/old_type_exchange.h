// The terminal's side of one old-type exchange: wake-up with a command, the
// host's 0x15, then the data frame when the command carries data, or the
// record dialogue of the download and newest-record commands.
#pragma once

#include <cstdint>
#include <string_view>

#include <optional>

#include "sim/card/card_terminal.h"
#include "sim/card/old_type_commands.h"
#include "sim/card/old_type_records.h"
#include "sim/core/line_output.h"

namespace velsim {

class OldTypeExchange {
 public:
  // The byte to answer the wake-up with.
  std::uint8_t on_wake(CardTerminal& terminal, std::uint8_t command);
  bool expects_nak() const { return stage_ == Stage::AwaitNak; }
  bool expects_data() const { return stage_ == Stage::AwaitData; }
  bool in_record_dialogue() const { return stage_ == Stage::Records; }
  // The host's 0x15: commands without data are carried out now; record
  // commands begin their dialogue.
  Bytes on_nak(CardTerminal& terminal);
  // The host's 0x06 or 0x15 within a record dialogue.
  void on_control(CardTerminal& terminal, std::uint8_t byte, LineOutput& out, std::string_view where);
  Bytes on_data_frame(CardTerminal& terminal, ByteView payload, std::string_view where);
  Bytes on_bad_data_frame(std::string_view where);
  void reset() {
    stage_ = Stage::Idle;
    records_.reset();
  }

 private:
  enum class Stage { Idle, AwaitNak, AwaitData, Records };
  Stage stage_ = Stage::Idle;
  const OldCommand* command_ = nullptr;
  std::optional<OldTypeRecordDialogue> records_;
};

}  // namespace velsim
