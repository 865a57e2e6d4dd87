/*
 * Packs stored records into a block frame: a count byte, the records, then an 8-bit sum of every
 * byte before it. With no records the frame is 00 00.
 */
#include "sim/clock/block_frames.h"

namespace velsim::clocks {

Bytes block_frame(const std::vector<RecordBytes>& records) {
  if (records.empty()) return {0x00, 0x00};
  Bytes frame{static_cast<std::uint8_t>(records.size())};
  for (const auto& record : records) frame.insert(frame.end(), record.begin(), record.end());
  std::uint8_t sum = 0;
  for (const auto b : frame) sum = static_cast<std::uint8_t>(sum + b);
  frame.push_back(sum);
  return frame;
}

}  // namespace velsim::clocks
