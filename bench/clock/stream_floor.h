// The least time one record stream read can take, from what crossed the
// line during it (see bench/common/protocol_floor.h).
#pragma once

#include "bench/common/line_tally.h"
#include "bench/common/protocol_floor.h"

namespace velmora::bench {

// The host writes once per exchange ("CA9", then an acknowledgement after
// the header and after each block), each write at least the minimum gap
// between two writes after the one before it, or as long after it as the
// bytes of the exchange take on the line, whichever is longer. Baud 0: a
// line without wire time (loopback TCP), where only the gaps count.
ProtocolFloor recordStreamFloor(const LineCounts& counts, unsigned baud);

}  // namespace velmora::bench
