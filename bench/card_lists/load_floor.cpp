#include "bench/card_lists/load_floor.h"

#include "pellowif/wire.h"

namespace velmora::bench {

ProtocolFloor commandLoadFloor(const LineCounts& counts, unsigned baud) {
  ProtocolFloor floor(baud);
  const auto& exchanges = counts.exchanges;
  for (std::size_t i = 0; i < exchanges.size(); ++i) {
    const std::size_t bytes = exchanges[i].hostBytes + exchanges[i].clockBytes;
    floor.pause(pellowif::wire::kCommandPauseMs);
    if (i + 1 < exchanges.size()) {
      // The pause before the next write overlaps the gap after this one.
      floor.pause(pellowif::wire::kWriteGapMs - pellowif::wire::kCommandPauseMs, bytes);
    } else {
      floor.wire(bytes);
    }
  }
  return floor;
}

}  // namespace velmora::bench
