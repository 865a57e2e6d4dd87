// The least time a conversation of one host write per exchange can take,
// from what crossed the line meanwhile (see protocol_floor.h).
#pragma once

#include "bench/common/line_tally.h"
#include "bench/common/protocol_floor.h"

namespace velmora::bench {

// Before each write the host pauses `pauseBeforeMs`; the next write comes
// no sooner than the minimum gap between two writes after the one before
// it, or as long after it as the bytes of the exchange take on the line,
// whichever is longer (the pause before it overlaps that gap); the last
// exchange costs its wire time. Baud 0: a line without wire time (loopback
// TCP), where only the pauses count.
ProtocolFloor exchangeFloor(const LineCounts& counts, unsigned baud, int pauseBeforeMs);

}  // namespace velmora::bench
