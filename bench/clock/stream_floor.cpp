/*
 * Sums the floor of one record stream read, one exchange at a time: each exchange except the last
 * costs the minimum write gap or its wire time, whichever is longer, and the last costs its wire
 * time.
 */
#include "bench/clock/stream_floor.h"

#include "pellowif/wire.h"

namespace velmora::bench {

ProtocolFloor recordStreamFloor(const LineCounts& counts, unsigned baud) {
  ProtocolFloor floor(baud);
  const auto& exchanges = counts.exchanges;
  for (std::size_t i = 0; i < exchanges.size(); ++i) {
    const std::size_t bytes = exchanges[i].hostBytes + exchanges[i].clockBytes;
    if (i + 1 < exchanges.size()) {
      floor.pause(pellowif::wire::kWriteGapMs, bytes);
    } else {
      floor.wire(bytes);
    }
  }
  return floor;
}

}  // namespace velmora::bench
