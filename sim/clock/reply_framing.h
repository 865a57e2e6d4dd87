// The one place where a clock's replies are framed, and where the faults
// armed on replies spoil them.
#pragma once

#include <string_view>
#include <vector>

#include "sim/clock/attendance_record.h"
#include "sim/clock/faults.h"
#include "sim/core/bytes.h"

namespace velsim::clocks {

class ReplyFraming {
 public:
  ReplyFraming(bool checks_frames, ClockFaults& faults) : checks_frames_(checks_frames), faults_(faults) {}

  // A text reply: the text, the end character and, from a clock that checks
  // its frames, the check byte.
  void text(std::string_view text);
  // An answer to the line-wide search: text and end character only.
  void search_answer(std::string_view text);
  // A block frame of stored records.
  void block(const std::vector<RecordBytes>& records);
  // Bytes framed already (the record stream's).
  void raw(ByteView bytes) { append(bytes_, bytes); }

  const Bytes& bytes() const { return bytes_; }

 private:
  bool checks_frames_;
  ClockFaults& faults_;
  Bytes bytes_;
};

// Cuts `bytes` to its first half (a reply or block that breaks off).
void cut_in_half(Bytes& bytes);

}  // namespace velsim::clocks
