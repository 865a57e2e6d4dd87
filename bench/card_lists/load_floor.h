// The least time loading cards one command at a time can take, from what
// crossed the line meanwhile (see bench/common/protocol_floor.h).
#pragma once

#include "bench/common/line_tally.h"
#include "bench/common/protocol_floor.h"

namespace velmora::bench {

// Each command waits the 2 ms pause before commands not starting with "E",
// then its frame and the clock's answer cross the line; the next write comes
// no sooner than the 25 ms minimum gap after the one before it. Baud 0: a
// line without wire time (loopback TCP), where only the pauses count.
ProtocolFloor commandLoadFloor(const LineCounts& counts, unsigned baud);

}  // namespace velmora::bench
