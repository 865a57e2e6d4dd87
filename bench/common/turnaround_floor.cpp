/*
 * Sums the floor of a polled conversation: each exchange's bytes count as wire time, and each
 * answered exchange adds the turnaround. The counters split exchanges by whether they have clock
 * bytes.
 */
#include "bench/common/turnaround_floor.h"

#include <algorithm>

namespace velmora::bench {

ProtocolFloor turnaroundFloor(const LineCounts& counts, unsigned baud, std::chrono::milliseconds turnaround) {
  ProtocolFloor floor(baud);
  for (const Exchange& exchange : counts.exchanges) {
    floor.wire(exchange.hostBytes + exchange.clockBytes);
    // Only the last exchange can be unanswered (see LineTally::took), so at most one turnaround is
    // left out.
    if (exchange.clockBytes > 0) floor.pause(static_cast<int>(turnaround.count()));
  }
  return floor;
}

std::size_t answeredExchanges(const LineCounts& counts) {
  return static_cast<std::size_t>(std::count_if(counts.exchanges.begin(), counts.exchanges.end(),
                                                [](const Exchange& e) { return e.clockBytes > 0; }));
}

std::size_t unansweredExchanges(const LineCounts& counts) {
  return counts.exchanges.size() - answeredExchanges(counts);
}

}  // namespace velmora::bench
