/*
 * Drives one line. answer() hands the host's bytes to a FrameStream, which passes the unconsumed
 * rest to take_frame. A wake-up frame is looked for first; other bytes go by the active terminal's
 * generation. New-type frames go to answer_new_type_frame; old-type ACK/NAK bytes and data frames
 * go to the OldTypeExchange. Each wake-up resets the active terminal and the old-type exchange.
 * unprompted() lets the transport poll a new-type LAN terminal for real-time punches.
 */
#include "sim/card/line_session.h"

#include <algorithm>
#include <stdexcept>

#include "sim/card/new_type_link.h"
#include "sim/card/new_type_records.h"
#include "sim/card/wire.h"
#include "sim/core/diagnostics.h"

namespace velsim {
namespace wire = card::wire;

LineSession::LineSession(std::vector<std::shared_ptr<CardTerminal>> terminals, Addressing addressing,
                         std::string where)
    : terminals_(std::move(terminals), [](const CardTerminal& t) { return unsigned{t.machine_number()}; }),
      addressing_(addressing),
      where_(where),
      stream_(std::move(where)) {
  // addressed() on LAN always returns the front terminal, so any further terminals could never be
  // reached.
  if (addressing_ == Addressing::Lan && terminals_.all().size() != 1) {
    throw std::invalid_argument("a LAN endpoint serves exactly one terminal");
  }
}

LineOutput LineSession::answer(ByteView input) {
  LineOutput out;
  stream_.feed(input, [&](ByteView rest) { return take_frame(rest, out); });
  return out;
}

bool LineSession::expects_unprompted() const {
  // Only a new-type terminal on a LAN endpoint whose real-time mode is on is polled.
  return addressing_ == Addressing::Lan && active_ != nullptr && active_->generation() == Generation::NewType &&
         pushes_realtime_punches(*active_);
}

std::optional<std::chrono::milliseconds> LineSession::unprompted_interval() const {
  if (!expects_unprompted()) return std::nullopt;
  return kUnpromptedTick;
}

LineOutput LineSession::unprompted() {
  LineOutput out;
  if (expects_unprompted()) push_realtime_punch(*active_, out);
  return out;
}

FrameStep LineSession::take_frame(ByteView rest, LineOutput& out) {
  const auto wake = scan_wake_frame(rest);
  // A partial wake-up phrase holds back every byte, even one that could start a new-type frame,
  // until the wake-up is decided.
  if (wake.status == ScanStatus::NeedMore) return {.wait = true};
  if (wake.status == ScanStatus::Match) {
    out.add(on_wake(wake.frame));
    return {.consumed = wake.size};
  }
  // With no active terminal, only wake-ups are taken, and the default step reports that nothing
  // here fits.
  if (!active_) return {};
  return active_->generation() == Generation::NewType ? take_new_type(rest, out) : take_old_type(rest, out);
}

FrameStep LineSession::take_new_type(ByteView rest, LineOutput& out) {
  const auto scan = scan_new_frame(rest);
  switch (scan.status) {
    case ScanStatus::NeedMore:
      return {.wait = true};
    case ScanStatus::Match:
      answer_new_type_frame(*active_, scan.frame, where_, out);
      return {.consumed = scan.size};
    case ScanStatus::BadChecksum:
      // The bad frame is noted and dropped whole, with no answer.
      note(where_, "new-type frame with a wrong checksum: " + to_hex(rest.first(scan.size)));
      return {.consumed = scan.size};
    case ScanStatus::NoMatch:
      break;
  }
  return {};
}

FrameStep LineSession::take_old_type(ByteView rest, LineOutput& out) {
  // During an old-type record dialogue, a lone ACK or NAK byte is a control answer, not the start
  // of a frame.
  if (old_.in_record_dialogue() && (rest[0] == wire::kAck || rest[0] == wire::kNak)) {
    old_.on_control(*active_, rest[0], out, where_);
    return {.consumed = 1};
  }
  // A NAK is taken on its own only when the exchange expects one.
  if (old_.expects_nak() && rest[0] == wire::kNak) {
    out.add(old_.on_nak(*active_));
    return {.consumed = 1};
  }
  // Data frames are scanned only while the exchange expects data; otherwise the bytes fit nothing.
  if (!old_.expects_data()) return {};
  const auto scan = scan_old_frame(rest);
  switch (scan.status) {
    case ScanStatus::NeedMore:
      return {.wait = true};
    case ScanStatus::Match:
      out.add(old_.on_data_frame(*active_, scan.frame.payload, where_));
      return {.consumed = scan.size};
    case ScanStatus::BadChecksum:
      // A data frame with a bad checksum still gets the exchange's answer to it.
      out.add(old_.on_bad_data_frame(where_));
      return {.consumed = scan.size};
    case ScanStatus::NoMatch:
      break;
  }
  return {};
}

Bytes LineSession::on_wake(const WakeFrame& wake) {
  // A host that found an old-type terminal repeats the probe to end it and
  // closes the line at once: an answer would only wait, stale, for the
  // next conversation.
  const bool repeated_probe = active_ != nullptr && active_->generation() == Generation::OldType &&
                              old_.expects_nak() && wake.command == wire::kProbeCommand &&
                              addressed(wake.address) == active_;
  // Each wake-up ends the previous conversation, even one addressed to another terminal or one
  // that goes unanswered. repeated_probe is computed first because it reads the very state this
  // reset clears.
  active_ = nullptr;
  old_.reset();
  if (repeated_probe) return {};
  auto* target = addressed(wake.address);
  if (!target) {
    // On a serial line, wake-ups for other machines are ordinary traffic, so only a LAN endpoint
    // notes an unknown address.
    if (addressing_ == Addressing::Lan) note(where_, "wake-up for address " + std::to_string(wake.address));
    return {};
  }
  if (target->faults().silent_wakeups.take()) {
    note(where_, "not answering wake-up (silence fault)");
    return {};
  }
  active_ = target;
  // A new-type terminal woken again drops any download, real-time mode or silence left from the
  // last conversation.
  if (target->generation() == Generation::NewType) end_new_type_record_dialogues(*target);
  auto answer = target->generation() == Generation::NewType ? target->wake_answer()
                                                             : old_.on_wake(*target, wake.command);
  // The armed byte replaces the generation's own answer, yet the terminal stays active.
  if (const auto wrong = target->faults().wrong_wakeup_answer.take()) {
    answer = *wrong;
    old_.reset();  // the host gives up on this wake-up
  }
  return {answer};
}

CardTerminal* LineSession::addressed(std::uint8_t address) const {
  // On LAN, only kLanAddress reaches the single terminal; serial lines look up by machine number.
  if (addressing_ == Addressing::Lan) return address == wire::kLanAddress ? terminals_.all().front().get() : nullptr;
  return terminals_.addressed(address);
}

}  // namespace velsim
