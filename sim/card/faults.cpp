/*
 * Puts every fault of a terminal back to its resting state: the thirteen counters are armed with
 * zero, the two byte faults with zeros, and the three after-records faults are disarmed.
 */
#include "sim/card/faults.h"

namespace velsim {

void Faults::clear() {
  for (auto* counter : {&silent_wakeups, &silent_commands, &bad_checksums, &stale_replies, &refusals,
                        &repeated_record_frames, &wrong_check_values, &garbled_count_frames,
                        &missing_count_frames, &inflated_counts, &empty_data_frames, &dripped_data_frames,
                        &garbage_between_frames}) {
    counter->arm(0);
  }
  wrong_wakeup_answer.arm(0, 0);
  working_first.arm(0, 0);
  silence_after_records.disarm();
  hang_up_after_records.disarm();
  garbled_frame_after_records.disarm();
}

}  // namespace velsim
