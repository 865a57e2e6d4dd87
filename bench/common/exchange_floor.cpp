/*
 * Builds the floor of a conversation with one host write per exchange from the tallied exchanges;
 * the caller gives the pause before each write.
 */
#include "bench/common/exchange_floor.h"

#include "pellowif/wire.h"

namespace velmora::bench {

ProtocolFloor exchangeFloor(const LineCounts& counts, unsigned baud, int pauseBeforeMs) {
  ProtocolFloor floor(baud);
  const auto& exchanges = counts.exchanges;
  for (std::size_t i = 0; i < exchanges.size(); ++i) {
    const std::size_t bytes = exchanges[i].hostBytes + exchanges[i].clockBytes;
    floor.pause(pauseBeforeMs);
    if (i + 1 < exchanges.size()) {
      // The pause already counted is taken off the gap, so the pause and this step together last
      // at least the whole gap.
      floor.pause(pellowif::wire::kWriteGapMs - pauseBeforeMs, bytes);
    } else {
      floor.wire(bytes);
    }
  }
  return floor;
}

}  // namespace velmora::bench
