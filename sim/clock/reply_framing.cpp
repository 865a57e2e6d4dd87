/*
 * Collects every frame of a clock's reply in one byte buffer, and lets faults armed on replies
 * replace, cut or spoil a frame as it is built. Text replies test their faults in a fixed order.
 * Search answers and raw bytes never consult the faults.
 */
#include "sim/clock/reply_framing.h"

#include <string>

#include "sim/clock/block_frames.h"
#include "sim/clock/text_frames.h"
#include "sim/clock/wire.h"

namespace velsim::clocks {

void cut_in_half(Bytes& bytes) { bytes.resize(bytes.size() / 2); }

void ReplyFraming::text(std::string_view text) {
  // An oversized fault wins over every other text fault. It sends '9's, 900 more than the host's
  // receive buffer holds, instead of the text.
  if (faults_.oversized_replies.take()) {
    append(bytes_, text_frame(std::string(wire::kHostReceiveBuffer + 900, '9'), checks_frames_));
    return;
  }
  if (faults_.truncated_replies.take()) {
    // Only the first half of the text goes out, with no end character or check byte; for example,
    // a 7-character text sends 3.
    append(bytes_, Bytes(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(text.size() / 2)));
    return;
  }
  bool check_byte = checks_frames_;
  if (faults_.missing_check_bytes.take()) check_byte = false;
  auto frame = text_frame(text, check_byte);
  // A missing check byte and a wrong one can both be taken for the same reply; then a wrong check
  // byte is appended.
  if (faults_.wrong_check_bytes.take()) {
    if (check_byte) {
      frame.back() ^= 0x5A;
    } else {
      // The appended byte differs from xor_of(frame) in every bit set in 0x5A.
      frame.push_back(static_cast<std::uint8_t>(xor_of(frame) ^ 0x5A));
    }
  }
  append(bytes_, frame);
}

void ReplyFraming::search_answer(std::string_view text) { append(bytes_, text_frame(text, false)); }

void ReplyFraming::block(const std::vector<RecordBytes>& records) {
  auto frame = block_frame(records);
  // The sum is spoiled before any cut, so a truncated block can lose the bad byte too.
  if (faults_.bad_block_sums.take()) ++frame.back();
  if (faults_.truncated_blocks.take()) cut_in_half(frame);
  append(bytes_, frame);
}

}  // namespace velsim::clocks
