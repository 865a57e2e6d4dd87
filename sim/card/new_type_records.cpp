/*
 * Runs the record side of a new-type terminal. The download command answers with a count frame.
 * Each host acknowledgement, through continue_download, moves a state machine in TerminalState
 * from CountAck through RecordAck to EndAck, sending the next record frame or the end frame with
 * its check value. The real-time command turns on pushing of unreported punches, which the line
 * session polls through push_realtime_punch. State is read and changed inside terminal.update, and
 * a wake-up ends every dialogue through end_new_type_record_dialogues.
 */
#include "sim/card/new_type_records.h"

#include <algorithm>
#include <optional>
#include <string>

#include "sim/card/new_type_link.h"
#include "sim/card/record_frame_delivery.h"
#include "sim/core/diagnostics.h"

namespace velsim {

namespace {

using Awaiting = NewTypeDownload::Awaiting;

constexpr std::size_t kRealtimeSpareBytes = 4;
// The largest check value that the two data bytes of the end frame can hold.
constexpr std::uint32_t kLargestCheckValue = 0xFFFF;

// Most significant byte first: a count of 3 gives 00 00 00 03.
Bytes be32(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

Bytes record_body(const TerminalState& s, std::size_t index) {
  auto data = encode_new_type_record(s.records.records.at(index).punch);
  // Each record frame carries one trailing zero after the encoded punch. The end frame rebuilds
  // these same bodies to compute its check value.
  data.push_back(0x00);
  return record_frame_body(RecordFrameKind::Record, card_width_code(s), data);
}

// A check value the host's rule (running total of checksum bytes >= check
// value) rejects, as far as 16 bits allow.
std::uint32_t spoilt(std::uint32_t total) { return std::min(total + 1, kLargestCheckValue); }

Bytes end_body(const TerminalState& s, bool wrong_check) {
  std::uint32_t total = 0;
  // The check value is the sum of the checksum bytes of the chosen record bodies; for example,
  // checksums 0x90 and 0x80 give 0x110.
  for (auto index : s.records.download.chosen) total += checksum(record_body(s, index));
  // A correct value is cut to 16 bits. A spoilt one is the total plus one (0x110 becomes 0x111),
  // capped at 0xFFFF.
  const std::uint32_t check = wrong_check ? spoilt(total) : total & 0xFFFF;
  const Bytes data{static_cast<std::uint8_t>(check >> 8), static_cast<std::uint8_t>(check)};
  return record_frame_body(RecordFrameKind::End, card_width_code(s), data);
}

Bytes realtime_body(const TerminalState& s, const PunchRecord& punch) {
  auto data = encode_new_type_record(punch);
  // Real-time frames carry four spare zero bytes, where downloaded records carry a single zero.
  data.resize(data.size() + kRealtimeSpareBytes, 0x00);
  return record_frame_body(RecordFrameKind::Realtime, card_width_code(s), data);
}

// What the terminal does on an acknowledgement during a download.
struct DownloadStep {
  std::optional<Bytes> repeat{};  // the last record frame, sent once more as it was
  std::optional<Bytes> body{};    // the next frame
  bool record = false;            // the next frame is a record frame
  bool garbled = false;           // ... sent once with a wrong checksum
  // The line is to be dropped, and the terminal has already been set silent.
  bool hang_up = false;
  bool stray = false;             // an acknowledgement of anything but the last frame
};

DownloadStep next_step(TerminalState& s, Faults& faults, std::uint8_t sequence) {
  auto& d = s.records.download;
  // An acknowledgement outside a download changes nothing and sends nothing.
  if (d.awaiting == Awaiting::Nothing) return {};
  // Only the acknowledgement of the terminal's latest frame advances the download; any other one
  // is reported as stray.
  if (sequence != s.last_sequence) return {.stray = true};
  if (d.awaiting == Awaiting::EndAck) {
    // Records are marked downloaded only once the end frame is acknowledged, so an interrupted
    // download leaves them new.
    for (auto index : d.chosen) s.records.records[index].downloaded = true;
    d = {};
    return {};
  }
  const bool after_record = d.awaiting == Awaiting::RecordAck;
  // The count acknowledgement is not a record acknowledgement: after it, acknowledged is still 0
  // and record 0 is sent next.
  if (after_record) ++d.acknowledged;
  // The after-records faults are asked with the number of records acknowledged so far.
  if (faults.hang_up_after_records.due(d.acknowledged)) {
    d = {};
    s.records.silent = true;  // a serial line cannot be dropped: the terminal falls silent
    return {.hang_up = true};
  }
  // Silence keeps the connection but sets the silent flag, which answer_new_type_frame checks
  // before anything else.
  if (faults.silence_after_records.due(d.acknowledged)) {
    d = {};
    s.records.silent = true;
    return {};
  }
  DownloadStep step;
  // The repeat is the frame just acknowledged, sequence byte included, and it happens only after a
  // record frame.
  if (after_record && faults.repeated_record_frames.take()) step.repeat = s.last_frame;
  // For example, with two chosen records, the acks send records 0 and 1, and when acknowledged
  // reaches 2 the end frame follows.
  if (d.acknowledged < d.chosen.size()) {
    step.body = record_body(s, d.chosen[d.acknowledged]);
    step.record = true;
    step.garbled = faults.garbled_frame_after_records.due(d.acknowledged);
    d.awaiting = Awaiting::RecordAck;
  } else {
    step.body = end_body(s, faults.wrong_check_values.take());
    d.awaiting = Awaiting::EndAck;
  }
  return step;
}

}  // namespace

std::uint8_t card_width_code(const TerminalState& state) {
  const auto found = state.settings.find(kCardWidthSetting);
  // A missing or empty width setting falls back to kDefaultCardWidthCode.
  if (found == state.settings.end() || found->second.empty()) return kDefaultCardWidthCode;
  return found->second.front();
}

Bytes record_frame_body(RecordFrameKind kind, std::uint8_t width_code, ByteView data) {
  Bytes body{static_cast<std::uint8_t>(kind), 0x00, width_code, 0x00};
  append(body, data);
  return body;
}

namespace handlers {

Reply download_records(CardTerminal& terminal, const CommandFrame& command) {
  // Only the all-records and new-records selections are accepted.
  if (command.sub != kSelectAllRecords && command.sub != kSelectNewRecords) return {status_body(kStatusRefused)};
  return terminal.update([&](TerminalState& s) -> Reply {
    auto& d = s.records.download;
    // A new download command discards any download still in progress.
    d = {};
    d.chosen = s.records.selection(command.sub == kSelectNewRecords);
    d.awaiting = Awaiting::CountAck;
    // An inflated count announces one record more than will be sent.
    const auto announced = d.chosen.size() + (terminal.faults().inflated_counts.take() ? 1 : 0);
    const auto count = be32(static_cast<std::uint32_t>(announced));
    // The host's acknowledgement of the count frame, the latest frame, starts the records.
    return {status_body(kStatusDone), record_frame_body(RecordFrameKind::Count, card_width_code(s), count)};
  });
}

Reply report_newest_record(CardTerminal& terminal, const CommandFrame&) {
  return terminal.update([&](TerminalState& s) -> Reply {
    // Real-time mode stays on until end_new_type_record_dialogues turns it off at the next
    // wake-up.
    s.records.realtime_push = true;
    Reply reply{status_body(kStatusDone)};
    if (const auto newest = s.records.take_newest_unreported()) reply.push_back(realtime_body(s, *newest));
    return reply;
  });
}

Reply delete_records(CardTerminal& terminal, const CommandFrame&) {
  terminal.update([](TerminalState& s) { s.records.clear(); });
  return {status_body(kStatusDone)};
}

}  // namespace handlers

void continue_download(CardTerminal& terminal, std::uint8_t sequence, LineOutput& out, std::string_view where) {
  // The step is decided inside update; its frames are built and added afterwards.
  const auto step = terminal.update([&](TerminalState& s) { return next_step(s, terminal.faults(), sequence); });
  if (step.stray) note(where, "acknowledgement of frame " + std::to_string(sequence) + " while a download awaits another");
  if (step.repeat) out.add(*step.repeat);
  if (step.body) {
    auto frame = send_new_type_frame(terminal, *step.body);
    // The frame is spoilt after send_new_type_frame stored it as last_frame, so a retransmission
    // request gets it intact.
    if (step.garbled) frame.back() ^= 0xFF;
    if (step.record) {
      // Record frames go to deliver_record_frame together with the faults, instead of being added
      // directly.
      deliver_record_frame(terminal.faults(), frame, out);
    } else {
      // After a repeated record, the end frame leaves a gap later.
      step.repeat ? out.add_after_gap(frame) : out.add(frame);
    }
  }
  if (step.hang_up) out.hang_up = true;
}

void push_realtime_punch(CardTerminal& terminal, LineOutput& out) {
  const auto body = terminal.update([](TerminalState& s) -> std::optional<Bytes> {
    // Nothing is pushed unless real-time mode is on and an unreported punch remains; each poll
    // sends at most one frame.
    if (!s.records.realtime_push) return std::nullopt;
    const auto next = s.records.take_next_unreported();
    if (!next) return std::nullopt;
    return realtime_body(s, *next);
  });
  if (body) out.add(send_new_type_frame(terminal, *body));
}

bool pushes_realtime_punches(CardTerminal& terminal) {
  return terminal.update([](const TerminalState& s) { return s.records.realtime_push; });
}

// Resets download, real-time mode and silence together, so a woken terminal starts with no
// dialogue.
void end_new_type_record_dialogues(CardTerminal& terminal) {
  terminal.update([](TerminalState& s) {
    s.records.download = {};
    s.records.realtime_push = false;
    s.records.silent = false;
  });
}

bool fell_silent(CardTerminal& terminal) {
  return terminal.update([](const TerminalState& s) { return s.records.silent; });
}

}  // namespace velsim
