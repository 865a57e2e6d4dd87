// Faults a test can arm on a clock (see sim/core/fault_counters.h for how
// they count: "arm(3)" spoils the next three occasions).
#pragma once

#include "sim/core/fault_counters.h"

namespace velsim::clocks {

struct ClockFaults {
  // Commands addressed to the clock that it neither answers nor carries out.
  FaultCounter silent_commands;
  // Commands refused with "NSPT" / "ERROR" instead of being carried out.
  FaultCounter unsupported_replies;
  FaultCounter error_replies;

  // Text replies whose check byte is wrong (one is sent even by a clock that
  // does not check its frames), or left out by a clock that checks them.
  FaultCounter wrong_check_bytes;
  FaultCounter missing_check_bytes;
  // Text replies cut after half their text, without end character.
  FaultCounter truncated_replies;
  // Text replies longer than the host's receive buffer.
  FaultCounter oversized_replies;
  // Replies that name the clock carry another ID (ID + 1): the search
  // answer, the "ENTER" reply and the record stream's header.
  FaultCounter wrong_addresses;

  // Block frames and stream blocks cut short: the last half of their bytes
  // never comes.
  FaultCounter truncated_blocks;
  // Block frames whose sum byte, and stream blocks whose 16-bit sum, is off by one.
  FaultCounter bad_block_sums;
  // Stream headers with a wrong check byte, or a first byte other than 0xAA.
  FaultCounter bad_header_checks;
  FaultCounter bad_header_markers;
  // Stream blocks with one bit (correctable) or two bits (not correctable)
  // flipped in one code byte.
  FaultCounter flipped_bits;
  FaultCounter double_flipped_bits;
  // Stream records whose own check byte (b15) is wrong.
  FaultCounter wrong_record_checks;
  // The stream breaks off once k records of a read went out: the rest of
  // the block never comes.
  FaultAfter silence_after_records;

  void clear();
};

}  // namespace velsim::clocks
