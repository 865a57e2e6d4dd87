/*
 * Parses a host's bytes, in whatever chunks they arrive, through FrameStream, which hands take the
 * bytes not yet consumed. take tries, in order: a late check byte, an acknowledgement of a record
 * stream under way, "OVER", then a text frame. A complete text goes on_text → find_command → route
 * → run on one or several clocks, and replies are appended to one LineOutput. The state kept
 * across frames is called_, dialogue_ and the late_check_ / host_checks_ pair. A text left without
 * an end character is handed over by end_of_input once the host has been quiet for kFrameGap.
 */
#include "sim/clock/line_session.h"

#include <algorithm>

#include "sim/clock/addressing.h"
#include "sim/clock/record_stream.h"
#include "sim/clock/stream_frames.h"
#include "sim/clock/wire.h"
#include "sim/core/diagnostics.h"

namespace velsim::clocks {

namespace {

// The longest text a host sends; a longer run without end character is junk.
constexpr std::size_t kLongestFrame = 4096 + 2;
// Bounds each clock's commands_run history; run drops the oldest entry first.
constexpr std::size_t kCommandsKept = 256;
// On a serial line a block of the record stream leaves in pieces of one
// short record frame, back to back: a paced line lets each piece go once its
// wire time is over, so the host takes in the block frame after frame as a
// clock sends it, not all of it at the end of the block's wire time.
constexpr std::size_t kStreamPiece = 32;

bool starts_with(ByteView bytes, ByteView prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// True when `bytes` is a proper beginning of `whole`.
bool begins(ByteView bytes, ByteView whole) {
  // A strict prefix means the rest may still arrive in the next chunk: "OV" waits for "ER".
  return bytes.size() < whole.size() && std::equal(bytes.begin(), bytes.end(), whole.begin());
}

// The gap belongs to the whole output: an acknowledgement gets the block as
// its only answer.
void add_serial_stream_block(ByteView block, LineOutput& out) {
  // A 70-byte block leaves as pieces of 32, 32 and 6 bytes. The zero gap set here applies to the
  // whole output.
  if (block.empty()) return;
  out.gap = std::chrono::milliseconds(0);
  for (std::size_t at = 0; at < block.size(); at += kStreamPiece) {
    out.add_after_gap(block.subspan(at, std::min(kStreamPiece, block.size() - at)));
  }
}

// The view borrows the text's bytes, so the text must outlive every use of it.
ByteView view_of(std::string_view text) {
  return ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace

// Members initialise in declaration order, so where_ copies `where` before stream_ moves it away.
LineSession::LineSession(std::vector<std::shared_ptr<ClockDevice>> clocks, std::string where, LineKind line)
    : clocks_(std::move(clocks), [](const ClockDevice& c) { return c.id(); }),
      where_(where),
      line_(line),
      stream_(std::move(where)) {}

LineOutput LineSession::answer(ByteView input) {
  // unprompted measures the host's quiet time from this stamp.
  last_input_ = std::chrono::steady_clock::now();
  LineOutput out;
  stream_.feed(input, [&](ByteView rest) { return take(rest, out); });
  // Keeps the pending bytes from growing without bound when no end character comes.
  stream_.drop_longer_than(kLongestFrame);
  return out;
}

std::optional<std::chrono::milliseconds> LineSession::unprompted_interval() const {
  if (stream_.empty()) return std::nullopt;
  return kFrameGap;
}

LineOutput LineSession::unprompted() {
  // Polls arrive every kFrameGap, so a text without end character may wait almost two gaps before
  // it is taken.
  if (stream_.empty() || std::chrono::steady_clock::now() - last_input_ < kFrameGap) return {};
  return end_of_input();
}

LineOutput LineSession::end_of_input() {
  LineOutput out;
  if (stream_.empty()) return out;
  const Bytes rest = stream_.take_pending();
  std::string text(rest.begin(), rest.end());
  // No frame ended here with a check still to come, so a stale late check must not judge the next
  // byte.
  late_check_.reset();
  on_text(std::move(text), out);
  return out;
}

FrameStep LineSession::take(ByteView rest, LineOutput& out) {
  // The first byte after a chunk that ended on a frame is compared with that frame's check. A
  // match is swallowed and shows a host with check bytes; a mismatch shows one without, and the
  // byte is parsed as usual.
  if (late_check_) {
    const bool is_check = rest[0] == *late_check_;
    late_check_.reset();
    host_checks_ = is_check;
    if (is_check) return {.consumed = 1};
  }
  if (dialogue_.stream) {
    // Bytes that are neither acknowledgement nor refusal fall through to normal parsing, where
    // on_text ends the stream.
    if (const auto step = take_stream_answer(rest, out); step.wait || step.consumed) return step;
  }
  const auto over = view_of(wire::kOver);
  if (starts_with(rest, over)) {
    take_over();
    return {.consumed = over.size()};
  }
  if (begins(rest, over)) return {.wait = true};
  const auto scan = scan_text_frame(rest);
  if (!scan.complete) return {.wait = true};
  // When the frame ended the input, its check is remembered unless the host is already known to
  // send none.
  if (scan.check_may_follow) {
    if (host_checks_ != false) late_check_ = scan.check;
  } else {
    host_checks_ = scan.frame.checked;
  }
  on_text(scan.frame.text, out);
  return {.consumed = scan.size};
}

FrameStep LineSession::take_stream_answer(ByteView rest, LineOutput& out) {
  auto& stream = *dialogue_.stream;
  const auto ack = stream_ack(stream.ack_id);
  const auto nak = stream_nak(stream.ack_id);
  if (starts_with(rest, ack)) {
    Bytes block;
    // continue_record_stream fills the next block and returns false after the last one, which ends
    // the stream.
    const bool more = stream.clock->update(
        [&](ClockState& state) { return continue_record_stream(*stream.clock, state, stream, block); });
    if (line_ == LineKind::Serial) {
      add_serial_stream_block(block, out);
    } else {
      out.add(block);
    }
    if (!more) dialogue_.stream.reset();
    return {.consumed = ack.size()};
  }
  if (starts_with(rest, nak)) {
    dialogue_.stream.reset();
    return {.consumed = nak.size()};
  }
  if (begins(rest, ack) || begins(rest, nak)) return {.wait = true};
  // Neither consumed nor waiting, so take goes on to try the other frame kinds.
  return {};
}

void LineSession::take_over() {
  // An "OVER" with no block waiting is swallowed silently.
  if (!dialogue_.block) return;
  const auto block = *dialogue_.block;
  dialogue_.block.reset();
  if (!block.moves_read_mark) return;
  block.clock->update([&](ClockState& state) {
    auto& records = state.records;
    // The mark moves only if it still sits at the block's start, and it is clamped to the records
    // stored: start 10, count 8 and 15 stored give 15.
    if (records.read_mark == block.start) records.read_mark = std::min(block.start + block.count, records.stored.size());
  });
}

void LineSession::on_text(std::string text, LineOutput& out) {
  // Any text ends a waiting block or stream before its handler runs, which may start a new one.
  dialogue_.reset();
  // Bytes before the first uppercase letter are skipped and reported, so "12CS05" runs "CS05".
  const auto command_start = std::find_if(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  stream_.skip(view_of(std::string_view(text.data(), static_cast<std::size_t>(command_start - text.begin()))));
  stream_.report_skipped();
  const auto command_text = std::string_view(text).substr(static_cast<std::size_t>(command_start - text.begin()));
  const auto* command = find_command(command_text);
  if (!command) {
    // An unknown command gets a not-supported reply from the called clock, except one starting
    // with 'E', which like the no-call case is only noted.
    if (called_ && !command_text.starts_with('E')) {
      static constexpr Command kUnknown{"", Route::Called, [](CommandCall& call) {
                                          call.reply.text(wire::kNotSupported);
                                        }};
      run(kUnknown, *called_, command_text, out);
    } else {
      note(where_, "no clock takes \"" + std::string(command_text) + "\"");
    }
    return;
  }
  route(*command, command_text.substr(command->name.size()), out);
}

void LineSession::route(const Command& command, std::string_view args, LineOutput& out) {
  // False when no clock has the ID, so the ID-twice loops try their next reading.
  const auto addressed = [&](const IdAndRest& reading, std::string_view handler_args) {
    auto* clock = clocks_.addressed(reading.id);
    if (!clock) return false;
    run(command, *clock, handler_args, out);
    return true;
  };
  // A command without a predicate fits any rest.
  const auto fits = [&](std::string_view rest) { return !command.fits || command.fits(rest); };
  switch (command.route) {
    case Route::Calling: {
      const auto id = called_id(args);
      called_ = id ? clocks_.addressed(*id) : nullptr;
      // A bad ID or a silent clock leaves no clock called.
      if (called_ && !run(command, *called_, {}, out)) called_ = nullptr;
      return;
    }
    case Route::Called:
      if (!called_) return note(where_, "no clock called for \"" + std::string(command.name) + "\"");
      run(command, *called_, args, out);
      return;
    case Route::Everyone:
      for (const auto& clock : clocks_.all()) run(command, *clock, args, out);
      return;
    case Route::CalledOrFirst:
      run(command, called_ ? *called_ : *clocks_.all().front(), args, out);
      return;
    case Route::IdTwice:
      for (const auto& reading : ids_written_twice(args)) {
        if (command.fits(reading.rest) && addressed(reading, reading.rest)) return;
      }
      return;
    case Route::Polled:
      for (const auto& reading : polled_ids(args)) {
        if (command.fits(reading.rest) && addressed(reading, reading.rest)) return;
      }
      return;
    case Route::DoorThenFourByte: {
      // The first character is handed to the handler alone, and the four-byte ID must take all the
      // rest.
      if (args.empty() || !command.fits(args.substr(0, 1))) return;
      const auto reading = id_four_byte(args.substr(1));
      if (reading && reading->rest.empty()) addressed(*reading, args.substr(0, 1));
      return;
    }
    case Route::FourByte: {
      const auto reading = id_four_byte(args);
      if (reading && fits(reading->rest)) addressed(*reading, reading->rest);
      return;
    }
    case Route::DigitThenFourByte: {
      if (args.empty() || !fits(args.substr(0, 1))) return;
      const auto reading = id_four_byte(args.substr(1));
      if (!reading) return;
      // The handler sees the digit followed by whatever comes after the ID.
      const std::string handler_args = std::string(args.substr(0, 1)) + std::string(reading->rest);
      addressed(*reading, handler_args);
      return;
    }
    case Route::IdTwiceOrCalled:
      for (const auto& reading : ids_written_twice(args)) {
        if (fits(reading.rest) && addressed(reading, reading.rest)) return;
      }
      // With no reading that fits and addresses a clock, the called clock takes the full
      // arguments, as a bare "ES" does.
      if (!called_) return note(where_, "no clock called for \"" + std::string(command.name) + "\"");
      run(command, *called_, args, out);
      return;
    case Route::Broadcast: {
      // Every clock runs the command, but only the called clock's reply, or the first clock's,
      // reaches the host.
      ClockDevice& answering = called_ ? *called_ : *clocks_.all().front();
      for (const auto& clock : clocks_.all()) {
        LineOutput unheard;
        run(command, *clock, args, clock.get() == &answering ? out : unheard);
      }
      return;
    }
  }
}

bool LineSession::run(const Command& command, ClockDevice& clock, std::string_view args, LineOutput& out) {
  auto& faults = clock.faults();
  // Each silence fault swallows one command; the false return lets "CALL" drop the clock.
  if (faults.silent_commands.take()) {
    note(where_, "clock not answering \"" + std::string(command.name) + "\" (silence fault)");
    return false;
  }
  bool ends_call = false;
  const auto reply = clock.update([&](ClockState& state) {
    // Faults are checked in order: error reply, then a not-supported reply (also for a command the
    // model doesn't know or one refused). Only a handler that actually runs is recorded in
    // commands_run.
    ReplyFraming framing(state.checks_frames, faults);
    if (faults.error_replies.take()) {
      framing.text(wire::kError);
    } else if (faults.unsupported_replies.take() || !knows_command(state.model, command.name) ||
               state.refused_commands.contains(std::string(command.name))) {
      framing.text(wire::kNotSupported);
    } else {
      CommandCall call{clock, state, args, framing, dialogue_};
      command.handler(call);
      ends_call = call.ends_call;
      if (state.commands_run.size() >= kCommandsKept) state.commands_run.erase(state.commands_run.begin());
      state.commands_run.push_back(std::string(command.name) + std::string(args));
    }
    return framing.bytes();
  });
  // A call-ending command run on a clock other than the called one leaves called_ alone.
  if (ends_call && called_ == &clock) called_ = nullptr;
  if (!reply.empty()) {
    // The first reply goes out at once, and each later one from the same frame after a gap.
    if (out.empty()) {
      out.add(reply);
    } else {
      out.add_after_gap(reply);
    }
  }
  return true;
}

}  // namespace velsim::clocks
