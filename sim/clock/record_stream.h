// The record stream ("CA9"): the clock announces its unread records in a
// header and, on each acknowledgement, sends the next block of at most 400.
// A block the host acknowledges counts as read; a refusal (NAK) or any other
// command ends the stream with nothing more marked read.
#pragma once

#include "sim/clock/commands.h"
#include "sim/core/bytes.h"

namespace velsim::clocks {

// "CA9": sends the header and waits for its acknowledgement.
void start_record_stream(CommandCall& call);

// The host acknowledged the header or the last block: marks that block read
// and appends the next one to `out`. False when the stream is over.
bool continue_record_stream(ClockDevice& clock, ClockState& state, StreamUnderWay& stream, Bytes& out);

}  // namespace velsim::clocks
