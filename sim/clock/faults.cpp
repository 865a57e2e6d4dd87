/*
 * Disarms every fault a test may have armed on a clock.
 */
#include "sim/clock/faults.h"

namespace velsim::clocks {

void ClockFaults::clear() {
  for (auto* counter : {&silent_commands, &unsupported_replies, &error_replies, &wrong_check_bytes,
                        &missing_check_bytes, &truncated_replies, &oversized_replies, &wrong_addresses,
                        &truncated_blocks, &bad_block_sums, &bad_header_checks, &bad_header_markers, &flipped_bits,
                        &double_flipped_bits, &wrong_record_checks}) {
    // arm(0) leaves each counter with no occasions to spoil; the after-records fault has its own
    // disarm.
    counter->arm(0);
  }
  silence_after_records.disarm();
}

}  // namespace velsim::clocks
