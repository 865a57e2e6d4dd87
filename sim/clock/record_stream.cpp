/*
 * Drives the "CA9" record stream and applies the clock's faults to it. start_record_stream sends a
 * header announcing the unread count, capped at 65535, and leaves a StreamUnderWay in the
 * dialogue. Each later continue_record_stream call first moves the read mark past the block sent
 * before, then builds the next block from the new mark. Every block passes through spoilt_block,
 * where each fault whose take() or due() succeeds corrupts a record check, the sum, a bit, the
 * length, or cuts the block short.
 */
#include "sim/clock/record_stream.h"

#include <algorithm>
#include <limits>

#include "sim/clock/code_bytes.h"
#include "sim/clock/stream_frames.h"
#include "sim/clock/wire.h"

namespace velsim::clocks {

namespace {

// The code byte that flip faults spoil: the low nibble of the first record's first byte.
constexpr std::size_t kSpoiltCodeByte = 1;

// With the wrong-address fault, the header names the next ID, and kMaxClockId wraps to 1.
unsigned header_id(ClockDevice& clock, unsigned id) {
  if (!clock.faults().wrong_addresses.take()) return id;
  return id == wire::kMaxClockId ? 1 : id + 1;
}

std::vector<Bytes> block_records(ClockState& state, std::size_t count) {
  const auto& stored = state.records.stored;
  // The min guards against a read mark past the end of the list, which then yields no records.
  const auto from = std::min(state.records.read_mark, stored.size());
  const auto to = std::min(from + count, stored.size());
  std::vector<Bytes> records;
  for (auto i = from; i < to; ++i) records.push_back(stream_record(stored[i], state.model));
  return records;
}

Bytes spoilt_block(ClockFaults& faults, std::vector<Bytes> records, std::size_t sent_before) {
  // The record is spoilt before block_sum runs, so the sum covers the spoilt bytes and only the
  // record's own check is wrong.
  if (!records.empty() && faults.wrong_record_checks.take()) records.front().back() ^= 0xFF;
  auto sum = block_sum(records);
  if (faults.bad_block_sums.take()) ++sum;
  Bytes block;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // sent_before + i is the record's position in the whole stream. Returning here omits the rest
    // and the sum pair, so the host sees the block stop partway.
    if (faults.silence_after_records.due(sent_before + i)) return block;
    append(block, code_pairs(records[i]));
  }
  append_code_pair(block, static_cast<std::uint8_t>(sum >> 8));
  append_code_pair(block, static_cast<std::uint8_t>(sum));
  if (block.size() > kSpoiltCodeByte) {
    if (faults.flipped_bits.take()) block[kSpoiltCodeByte] ^= 0x04;
    // Both flips can apply to the same byte: 0x04 then 0x06 leaves a net change of 0x02.
    if (faults.double_flipped_bits.take()) block[kSpoiltCodeByte] ^= 0x06;
  }
  // Truncation comes last, after any flips, and halves the full block including its sum.
  if (faults.truncated_blocks.take()) block.resize(block.size() / 2);
  return block;
}

}  // namespace

void start_record_stream(CommandCall& call) {
  // The header carries the count in 16 bits, so more unread records than 65535 are announced as
  // 65535.
  const auto count = std::min<std::size_t>(call.state.records.unread(), std::numeric_limits<std::uint16_t>::max());
  const auto id = header_id(call.clock, call.state.id);
  auto header = stream_header(id, static_cast<std::uint16_t>(count));
  auto& faults = call.clock.faults();
  if (faults.bad_header_checks.take()) header.back() ^= 0x01;
  if (faults.bad_header_markers.take()) header.front() = static_cast<std::uint8_t>(~wire::kHeaderMarker);
  call.reply.raw(header);
  call.dialogue.stream = StreamUnderWay{&call.clock, id, count, 0, 0};
}

bool continue_record_stream(ClockDevice& clock, ClockState& state, StreamUnderWay& stream, Bytes& out) {
  // A block counts as read only when its acknowledgement arrives. After the header, last_block is
  // 0, so the mark does not move.
  state.records.read_mark = std::min(state.records.read_mark + stream.last_block, state.records.stored.size());
  stream.last_block = 0;
  const auto left = stream.announced - stream.sent;
  if (left == 0) return false;
  auto records = block_records(state, std::min(left, wire::kStreamBlockRecords));
  // Stops early when the read mark reaches the end of the stored list, even if fewer than
  // announced have been sent.
  if (records.empty()) return false;
  const auto count = records.size();
  append(out, spoilt_block(clock.faults(), std::move(records), stream.sent));
  stream.last_block = count;
  stream.sent += count;
  return true;
}

}  // namespace velsim::clocks
