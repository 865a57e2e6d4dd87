// Faults a test can arm on a card terminal (see fault_counters.h for how
// they count).
#pragma once

#include <chrono>

#include "sim/core/fault_counters.h"

namespace velsim {

// How far apart the bytes of a dripped frame leave.
inline constexpr auto kDripGap = std::chrono::milliseconds(100);

struct Faults {
  // Wake-ups addressed to the terminal that it neither answers nor acts on.
  FaultCounter silent_wakeups;
  // Command frames (old-type: data frames) ignored without an answer.
  FaultCounter silent_commands;
  // Byte sent instead of the wake-up answer (0x06 / 0x24).
  FaultByte wrong_wakeup_answer;
  // Frames the terminal sends with a wrong checksum, resent frames included.
  FaultCounter bad_checksums;
  // Replies preceded, in the same write, by a stale copy of an earlier reply.
  FaultCounter stale_replies;
  // Commands refused: status 0x15 on new-type; on old-type 0x15 to the data
  // frame, or to the wake-up when the command carries no data.
  FaultCounter refusals;
  // New-type commands carried out but answered first with status 7 (still
  // working) and, a gap later, with the armed status (0: no second answer).
  FaultByte working_first;

  // Record downloads: a record frame sent twice (new-type: the same frame,
  // sequence byte included, again before the next one; old-type: the frame
  // again instead of the next one).
  FaultCounter repeated_record_frames;
  // End frames of downloads whose check value does not match the records.
  FaultCounter wrong_check_values;
  // The terminal falls silent in the middle of a download.
  FaultAfter silence_after_records;
  // The terminal drops a LAN connection in the middle of a download; on a
  // serial line it falls silent.
  FaultAfter hang_up_after_records;
  // Downloads of both generations: a count that announces more records than
  // the terminal then sends (new-type: one more; old-type: 65536 more); the
  // record (old-type: data) frame that follows k records sent once with a
  // wrong check byte (a resend, asked for by a retransmission request or
  // 0x15, comes intact); stray bytes, a gap before the next record or data
  // frame; a record or data frame that leaves one byte at a time, kDripGap
  // apart.
  FaultCounter inflated_counts;
  FaultAfter garbled_frame_after_records;
  FaultCounter garbage_between_frames;
  FaultCounter dripped_data_frames;
  // Old-type downloads: the count frame replaced by sixteen bytes of garbage,
  // or not sent at all; a data frame without data in place of the next one.
  FaultCounter garbled_count_frames;
  FaultCounter missing_count_frames;
  FaultCounter empty_data_frames;

  void clear();
};

}  // namespace velsim
