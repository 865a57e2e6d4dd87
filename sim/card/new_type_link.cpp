/*
 * Answers one host frame on a new-type link. A three-byte body is a control frame: an acknowledge
 * moves a download on, and a retransmission request resends the last frame. A longer body is a
 * command run through the handler table. Each body of its reply goes out as a fresh numbered frame
 * built by send_new_type_frame, which stores it as last_frame. Faults armed on the terminal can
 * spoil checksums, prepend stale replies, refuse, silence or split answers.
 */
#include "sim/card/new_type_link.h"

#include <string>

#include "sim/card/new_type_commands.h"
#include "sim/card/new_type_records.h"
#include "sim/core/diagnostics.h"

namespace velsim {

namespace {

// The frame as it leaves the terminal, spoiled while a bad-checksum fault is armed.
Bytes on_the_wire(CardTerminal& terminal, Bytes frame) {
  // Inverting the last byte, the checksum, always makes it differ from the correct value.
  if (terminal.faults().bad_checksums.take()) frame.back() ^= 0xFF;
  return frame;
}

Bytes resend_last_frame(CardTerminal& terminal, std::string_view where) {
  // The resent frame keeps its old sequence byte, and a bad-checksum fault can spoil it again.
  auto last = terminal.snapshot().last_frame;
  if (!last) {
    note(where, "retransmission requested before the terminal sent anything");
    return {};
  }
  return on_the_wire(terminal, std::move(*last));
}

void answer_control(CardTerminal& terminal, const ShortBody& control, std::string_view where, LineOutput& out) {
  switch (control.code) {
    case kControlAcknowledge:
      // The acknowledged sequence is recorded before the download moves on.
      terminal.update([&](TerminalState& s) { s.acknowledged.push_back(control.arg); });
      continue_download(terminal, control.arg, out, where);
      return;
    case kControlRetransmit:
      out.add(resend_last_frame(terminal, where));
      return;
    default:
      note(where, "unknown control code " + std::to_string(control.code));
      return;
  }
}

Reply run_command(CardTerminal& terminal, const CommandFrame& command, std::string_view where) {
  // A refusal fault answers before the lookup, so the command has no effect at all.
  if (terminal.faults().refusals.take()) return {status_body(kStatusRefused)};
  const auto handler = find_command_handler(command.command);
  if (!handler) {
    note(where, "unknown command " + std::to_string(command.command));
    return {status_body(kStatusRefused)};
  }
  Reply reply = handler(terminal, command);
  // The handler has already run, so its state change stands. Only its reply is replaced: status 7,
  // then the armed status unless that status is 0.
  if (const auto then = terminal.faults().working_first.take()) {
    reply = {status_body(kStatusWorking)};
    if (*then != 0) reply.push_back(status_body(*then));
  }
  return reply;
}

}  // namespace

Bytes send_new_type_frame(CardTerminal& terminal, ByteView body) {
  Bytes stale;
  const auto fresh = terminal.update([&](TerminalState& s) {
    // Each fresh frame takes the next sequence number, whether or not its reply is spoilt.
    const auto sequence = ++s.last_sequence;
    auto frame = encode_new_frame(sequence, body);
    if (terminal.faults().stale_replies.take()) {
      // With no earlier frame, the stale copy is made up as a done status numbered one below the
      // fresh frame.
      stale = s.last_frame ? *s.last_frame
                           : encode_new_frame(static_cast<std::uint8_t>(sequence - 1), status_body(kStatusDone));
    }
    // last_frame keeps the unspoilt frame, so a later resend comes intact unless a fault spoils it
    // again.
    s.last_frame = frame;
    return frame;
  });
  append(stale, on_the_wire(terminal, fresh));
  return stale;
}

void answer_new_type_frame(CardTerminal& terminal, const NewFrame& frame, std::string_view where, LineOutput& out) {
  // A terminal that fell silent mid-download answers nothing, controls included, until a wake-up
  // clears the flag.
  if (fell_silent(terminal)) return;
  if (const auto control = parse_short_body(frame.body)) return answer_control(terminal, *control, where, out);
  const auto command = parse_command_body(frame.body);
  if (!command) {
    note(where, "frame body too short: " + to_hex(frame.body));
    return;
  }
  if (terminal.faults().silent_commands.take()) {
    note(where, "ignoring command " + std::to_string(command->command) + " (silence fault)");
    return;
  }
  bool first = true;
  for (const auto& body : run_command(terminal, *command, where)) {
    const auto frame_bytes = send_new_type_frame(terminal, body);
    // Only the first frame goes straight out. For example, working-first armed with 6 sends status
    // 7, then status 6 after a gap.
    first ? out.add(frame_bytes) : out.add_after_gap(frame_bytes);
    first = false;
  }
}

}  // namespace velsim
