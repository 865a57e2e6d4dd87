// Commands that count, read and discard the stored records.
#include <algorithm>
#include <array>
#include <string>

#include "sim/clock/addressing.h"
#include "sim/clock/block_frames.h"
#include "sim/clock/commands.h"
#include "sim/clock/record_stream.h"
#include "sim/clock/record_texts.h"
#include "sim/clock/text_frames.h"
#include "sim/clock/wire.h"

namespace velsim::clocks {

namespace {

// Bytes of one record in the reply to "CA5": 64 hex digits.
constexpr std::size_t kPositionalRecordSize = 32;

// Replies with the count as plain decimal text; the two capacity commands below reply the same
// way.
void count_unread(CommandCall& call) { call.reply.text(std::to_string(call.state.records.unread())); }

void tell_capacity(CommandCall& call) { call.reply.text(std::to_string(call.state.record_capacity)); }

void tell_pass_capacity(CommandCall& call) { call.reply.text(std::to_string(call.state.pass_record_capacity)); }

// Drops the records before the read mark. Because last_single and last_block_start are positions
// into the old list, they are reset so they cannot point at shifted records.
void discard_read_records(CommandCall& call) {
  auto& records = call.state.records;
  // Example: 10 stored with read_mark 4 leaves 6, and the first unread record moves to position 0.
  records.stored.erase(records.stored.begin(), records.stored.begin() + static_cast<std::ptrdiff_t>(records.read_mark));
  records.read_mark = 0;
  records.last_single.reset();
  records.last_block_start = 0;
  call.reply.text(wire::kOk);
}

// With no argument "CZ" returns the current default state character; exactly one character
// replaces it, and anything longer is an error.
void state_character_setting(CommandCall& call) {
  if (call.args.empty()) return call.reply.text(std::string(1, call.state.default_state));
  if (call.args.size() != 1) return call.reply.text(wire::kError);
  call.state.default_state = call.args.front();
  call.reply.text(wire::kOk);
}

// The record at the read mark, which then moves on; "OVER" when none is left.
void send_single(CommandCall& call, std::optional<std::size_t> index) {
  auto& records = call.state.records;
  // Without an index, the read mark picks the record and advances by one. The index used is kept
  // in last_single so "CA" can send the same record again.
  if (!index) {
    if (records.read_mark >= records.stored.size()) return call.reply.text(wire::kOver);
    index = records.read_mark++;
  }
  records.last_single = index;
  call.reply.text(single_record_text(records.stored[*index], call.state.model));
}

void read_next(CommandCall& call) {
  if (!call.args.empty()) return call.reply.text(wire::kNotSupported);
  send_single(call, std::nullopt);
}

// When no single record has been sent since the last discard, last_single is empty and this
// behaves like "CB", taking the record at the read mark.
void read_again(CommandCall& call) {
  if (!call.args.empty()) return call.reply.text(wire::kNotSupported);
  send_single(call, call.state.records.last_single);
}

// Unlike "CB", arguments are ignored rather than refused.
void read_standard(CommandCall& call) { send_single(call, std::nullopt); }

// Sends stored[start, end) as one block frame; the read mark is not moved here. Only a non-empty
// block puts a BlockAwaitingOver with its start, size and moves_read_mark into the dialogue.
void send_block(CommandCall& call, std::size_t start, std::size_t end, bool moves_read_mark) {
  const auto& stored = call.state.records.stored;
  std::vector<RecordBytes> records;
  for (auto i = start; i < end; ++i) records.push_back(stored_record_bytes(stored[i]));
  call.reply.block(records);
  // Set even for an empty block, so a later "CA3" counts back from this start.
  call.state.records.last_block_start = start;
  if (!records.empty()) call.dialogue.block = BlockAwaitingOver{&call.clock, start, records.size(), moves_read_mark};
}

void read_block(CommandCall& call) {
  const auto& records = call.state.records;
  const auto start = records.read_mark;
  // Takes up to kBlockFrameRecords records from the read mark, fewer near the end of the list, and
  // nothing when every record has been read.
  send_block(call, start, std::min(records.stored.size(), start + wire::kBlockFrameRecords), true);
}

void read_previous_block(CommandCall& call) {
  const auto end = call.state.records.last_block_start;
  // The block ends where the last block began. The min keeps the start at 0 or above, so close to
  // the oldest record the block is shorter, and with last_block_start 0 it is empty.
  send_block(call, end - std::min(end, wire::kBlockFrameRecords), end, false);
}

// "CA5" + start + count (4 hex digits each): the records from position
// `start` (0 = the oldest stored) as hex text, then the XOR of that text's
// characters as a hex pair; no end character. Each record is its stream
// form, filled up to 32 bytes with FF.
void read_by_position(CommandCall& call) {
  // Both fields need args of exactly eight characters; any other length leaves start and count
  // empty and gives an error.
  const auto start = call.args.size() == 8 ? hex_value(call.args.substr(0, 4)) : std::nullopt;
  const auto count = call.args.size() == 8 ? hex_value(call.args.substr(4, 4)) : std::nullopt;
  const auto& stored = call.state.records.stored;
  // The range must lie inside the stored list. For example, start 0002 with count 0003 needs at
  // least 5 stored records; count 0000 sends only the check pair.
  if (!start || !count || *start + *count > stored.size()) return call.reply.text(wire::kError);
  std::string text;
  for (auto i = *start; i < *start + *count; ++i) {
    auto bytes = stream_record(stored[i], call.state.model);
    // resize pads a shorter stream form with FF up to 32 bytes and would cut a longer one to 32.
    bytes.resize(kPositionalRecordSize, 0xFF);
    text += hex_text(bytes);
  }
  // The check is the XOR of the ASCII hex characters already in `text`, not of the record bytes.
  const auto check = xor_of(ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  text += hex_text(ByteView(&check, 1));
  call.reply.raw(ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

constexpr std::array kCommands{
    Command{"CI01", Route::Called, count_unread},
    Command{"CI02", Route::Called, tell_capacity},
    Command{"CI7", Route::Called, tell_pass_capacity},
    Command{"CJ", Route::Called, discard_read_records},
    Command{"CZ", Route::Called, state_character_setting},
    Command{"CB", Route::Called, read_next},
    Command{"CA", Route::Called, read_again},
    Command{"CA1", Route::Called, read_standard},
    Command{"CA2", Route::Called, read_block},
    Command{"CA3", Route::Called, read_previous_block},
    Command{"CA5", Route::Called, read_by_position},
    Command{"CA9", Route::Called, start_record_stream},
};

}  // namespace

std::span<const Command> record_commands() { return kCommands; }

}  // namespace velsim::clocks
