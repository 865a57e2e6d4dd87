// Faults a test can arm on a terminal. Every setter is thread-safe and counts
// occasions: "arm(3)" means the next three occasions misbehave.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

namespace velsim {

class FaultCounter {
 public:
  void arm(unsigned times = 1) { remaining_.store(times); }
  // True while armed; each call uses up one occasion.
  bool take();
  unsigned pending() const { return remaining_.load(); }

 private:
  std::atomic<unsigned> remaining_{0};
};

class FaultByte {
 public:
  void arm(std::uint8_t value, unsigned times = 1);
  std::optional<std::uint8_t> take();
  unsigned pending() const;

 private:
  mutable std::mutex mutex_;
  std::uint8_t value_ = 0;
  unsigned remaining_ = 0;
};

// Armed with a number of records k: due once k records have gone out in a
// download, then disarmed.
class FaultAfter {
 public:
  void arm(std::size_t records);
  void disarm();
  bool due(std::size_t records_sent);
  bool armed() const;

 private:
  mutable std::mutex mutex_;
  std::optional<std::size_t> after_;
};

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

  void clear();
};

}  // namespace velsim
