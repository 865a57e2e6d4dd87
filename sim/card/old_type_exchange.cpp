/*
 * Runs the terminal's side of one old-type exchange as a small stage machine. on_wake looks up the
 * command and waits for the host's 0x15. on_nak then starts a record dialogue, waits for a data
 * frame, or carries out a command without data at once. on_data_frame checks and applies the
 * payload, and on_control hands the host's single bytes to the record dialogue until it ends.
 * command_ is set only by on_wake, so every other step needs a wake-up before it, and fault
 * switches on the terminal can refuse or swallow a step.
 */
#include "sim/card/old_type_exchange.h"

#include <string>

#include "sim/card/wire.h"
#include "sim/core/diagnostics.h"

namespace velsim {
namespace wire = card::wire;

std::uint8_t OldTypeExchange::on_wake(CardTerminal& terminal, std::uint8_t command) {
  command_ = &find_old_command(command);
  stage_ = Stage::AwaitNak;
  // Only commands without data, other than the probe, can be refused at the wake-up; a refusal
  // answers 0x15 and drops back to Idle.
  const bool refusable = command != wire::kProbeCommand && !command_->carries_data();
  if (refusable && terminal.faults().refusals.take()) {
    stage_ = Stage::Idle;
    return wire::kNak;
  }
  return terminal.wake_answer();
}

Bytes OldTypeExchange::on_nak(CardTerminal& terminal) {
  Bytes first_answer;
  // A record command takes priority over the data-size checks; its first frame may be empty when a
  // count-frame fault is active.
  records_ = OldTypeRecordDialogue::begin(terminal, command_->code, first_answer);
  if (records_) {
    stage_ = Stage::Records;
    return first_answer;
  }
  if (command_->carries_data()) {
    stage_ = Stage::AwaitData;
    return {};
  }
  stage_ = Stage::Idle;
  // The result of apply is ignored here: a command without data gets no answer either way.
  command_->apply(terminal, command_->code, {});
  return {};
}

Bytes OldTypeExchange::on_data_frame(CardTerminal& terminal, ByteView payload, std::string_view where) {
  const auto code = std::to_string(command_->code);
  // Under the silence and refusal faults the stage stays AwaitData, so the host can send the frame
  // again.
  if (terminal.faults().silent_commands.take()) {
    note(where, "ignoring data for old command " + code + " (silence fault)");
    return {};
  }
  if (terminal.faults().refusals.take()) return {wire::kNak};
  if (!command_->accepts(payload.size())) {
    note(where, "old command " + code + " refuses " + std::to_string(payload.size()) + " data bytes");
    return {wire::kNak};
  }
  if (!command_->apply(terminal, command_->code, payload)) {
    note(where, "old command " + code + " refuses data " + to_hex(payload));
    return {wire::kNak};
  }
  stage_ = Stage::Idle;
  return {wire::kAck};
}

void OldTypeExchange::on_control(CardTerminal& terminal, std::uint8_t byte, LineOutput& out,
                                 std::string_view where) {
  // The exchange ends when the dialogue reports it is over, or at once when no dialogue is
  // running.
  if (records_ && records_->on_control(terminal, byte, out, where)) return;
  records_.reset();
  stage_ = Stage::Idle;
}

Bytes OldTypeExchange::on_bad_data_frame(std::string_view where) {
  // The stage is not changed, so a corrected frame can still follow.
  note(where, "old-type data frame with a wrong checksum");
  return {wire::kNak};
}

}  // namespace velsim
