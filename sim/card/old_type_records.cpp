/*
 * Builds old-type terminal frames and runs the download and newest-record dialogues. begin takes a
 * snapshot of at most kOldLargestCount records, encoded into records_, and sends the count frame,
 * so punches added later are not part of this download. on_control moves through the Step states
 * on each 0x06 or 0x15, and advance cuts the snapshot into frames of whole records, summing their
 * check bytes for the end frame. Only a 0x06 to the end frame erases the records sent. Fault
 * switches on the terminal can garble, drop, repeat or withhold frames.
 */
#include "sim/card/old_type_records.h"

#include <algorithm>
#include <string>

#include "sim/card/checksums.h"
#include "sim/card/record_frame_delivery.h"
#include "sim/card/wire.h"
#include "sim/core/diagnostics.h"

namespace velsim {
namespace wire = card::wire;

namespace {

constexpr std::uint8_t kEndMark[] = {0x55, 0xAA};
constexpr int kEndMarkRepeats = 5;
// Serves both as the modulus of the 16-bit count and as the amount an inflated count adds.
constexpr std::size_t kCountAbove16Bits = 65536;

// The number and the size are each followed by their complement; the size fits a byte because data
// frames hold at most 240 bytes and the end frame 12.
Bytes terminal_frame(std::uint8_t number, ByteView data) {
  const auto size = static_cast<std::uint8_t>(data.size());
  Bytes frame{wire::kOldFrameStart, number, complement(number), size, complement(size)};
  append(frame, data);
  frame.push_back(checksum(data));
  return frame;
}

// Example: 300 gives 01 2C; 70000 gives 70000 - 65536 = 4464 = 0x1170, so 11 70 01.
Bytes count_data(std::size_t count) {
  const auto low = static_cast<std::uint16_t>(count % kCountAbove16Bits);
  Bytes data{static_cast<std::uint8_t>(low >> 8), static_cast<std::uint8_t>(low)};
  if (count >= kCountAbove16Bits) data.push_back(0x01);
  return data;
}

Bytes newest_record_data(TerminalState& s) {
  const int card_length = s.records.old_card_length;
  const auto newest = s.records.take_newest_unreported();
  // With no unreported record the frame still has a record's length, 6 or 8 bytes, all 0xFF.
  return newest ? encode_old_type_record(*newest, card_length) : Bytes(old_type_record_size(card_length), 0xFF);
}

}  // namespace

bool clear_old_records(CardTerminal& terminal, std::uint8_t code, ByteView) {
  terminal.update([&](TerminalState& s) {
    s.records.clear();
    s.old_commands_run.push_back(code);
  });
  return true;
}

std::optional<OldTypeRecordDialogue> OldTypeRecordDialogue::begin(CardTerminal& terminal, std::uint8_t command,
                                                                  Bytes& out) {
  // The newest-record dialogue sends nothing yet, leaving `out` untouched; it answers only the
  // host's 0x06.
  if (command == kOldNewestRecordCommand) return OldTypeRecordDialogue(Step::AwaitNewestAck);
  if (command != wire::kProbeCommand) return std::nullopt;
  OldTypeRecordDialogue dialogue(Step::CountSent);
  // The records are read, not changed: the snapshot is fixed here.
  terminal.update([&](const TerminalState& s) {
    const int card_length = s.records.old_card_length;
    dialogue.record_size_ = old_type_record_size(card_length);
    dialogue.total_ = std::min(s.records.records.size(), kOldLargestCount);
    for (std::size_t i = 0; i < dialogue.total_; ++i) {
      append(dialogue.records_, encode_old_type_record(s.records.records[i].punch, card_length));
    }
  });
  auto& faults = terminal.faults();
  // An inflated count changes only the number announced; total_ stays, so the data frames still
  // cover the real records.
  const std::size_t announced = dialogue.total_ + (faults.inflated_counts.take() ? kCountAbove16Bits : 0);
  out = dialogue.send(0, count_data(announced));
  // The faults replace only the copy in `out`; last_frame_ keeps the real count frame, so a 0x15
  // brings the correct one.
  if (faults.garbled_count_frames.take()) out = Bytes(16, 0x5A);
  if (faults.missing_count_frames.take()) out.clear();
  return dialogue;
}

Bytes OldTypeRecordDialogue::send(std::uint8_t number, ByteView data) {
  last_frame_ = terminal_frame(number, data);
  return last_frame_;
}

bool OldTypeRecordDialogue::on_control(CardTerminal& terminal, std::uint8_t byte, LineOutput& out,
                                       std::string_view where) {
  // Any byte other than 0x06 is treated as a 0x15.
  const bool ack = byte == wire::kAck;
  switch (step_) {
    case Step::AwaitNewestAck:
      if (!ack) return true;
      out.add(send(0, terminal.update(newest_record_data)));
      return false;
    case Step::EndSent:
      // Erasing exactly total_ oldest records leaves any punch added during the download in place;
      // any other byte keeps everything, and the dialogue ends in both cases.
      if (ack) terminal.update([&](TerminalState& s) { s.records.erase_oldest(total_); });
      return false;
    case Step::CountSent:
    case Step::DataSent:
      if (!ack) {
        // The repeat is the stored frame, so a data frame garbled on delivery comes back intact.
        out.add(last_frame_);
        return true;
      }
      // With no records the 0x06 to the count frame ends the dialogue; no end frame is sent.
      if (step_ == Step::CountSent && total_ == 0) return false;
      return advance(terminal, out, where);
  }
  return false;
}

// The host took the last frame: the next data frame, or the end frame.
bool OldTypeRecordDialogue::advance(CardTerminal& terminal, LineOutput& out, std::string_view where) {
  auto& faults = terminal.faults();
  if (step_ == Step::DataSent) {
    // next_record_ moves only when a data frame is acknowledged, by the records it carried; a
    // repeated frame therefore does not advance.
    if (faults.repeated_record_frames.take()) {
      out.add(last_frame_);
      return true;
    }
    next_record_ += in_last_frame_;
  }
  // The hang-up and silence faults fire according to how many records have been sent so far.
  if (faults.hang_up_after_records.due(next_record_)) {
    out.hang_up = true;
    return false;
  }
  if (faults.silence_after_records.due(next_record_)) {
    note(where, "falling silent after " + std::to_string(next_record_) + " records (silence fault)");
    return false;
  }
  if (next_record_ < total_ && faults.empty_data_frames.take()) {
    // An empty frame carries no records, so the next 0x06 advances nothing and the same records
    // follow.
    in_last_frame_ = 0;
    out.add(send(next_number_++, {}));
    step_ = Step::DataSent;
    return true;
  }
  if (next_record_ < total_) {
    // Example: 6-byte records give 240 / 6 = 40 a frame, so 100 records go as 40, 40 and 20;
    // 8-byte records give 30 a frame.
    in_last_frame_ = std::min(records_per_frame(), total_ - next_record_);
    const auto data = ByteView(records_).subspan(next_record_ * record_size_, in_last_frame_ * record_size_);
    Bytes frame = send(next_number_++, data);
    // The check value takes the true checksum byte before any garbling and wraps at 65536.
    check_value_ = static_cast<std::uint16_t>(check_value_ + last_frame_.back());
    if (faults.garbled_frame_after_records.due(next_record_)) frame.back() ^= 0xFF;
    deliver_record_frame(faults, frame, out);
    step_ = Step::DataSent;
    return true;
  }
  const std::uint16_t check = faults.wrong_check_values.take() ? static_cast<std::uint16_t>(check_value_ + 1)
                                                               : check_value_;
  Bytes data{static_cast<std::uint8_t>(check >> 8), static_cast<std::uint8_t>(check)};
  // Two check bytes plus five repeats of 55 AA make the 12 data bytes of the end frame.
  for (int i = 0; i < kEndMarkRepeats; ++i) append(data, kEndMark);
  out.add(send(next_number_++, data));
  step_ = Step::EndSent;
  return true;
}

}  // namespace velsim
