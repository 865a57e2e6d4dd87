// The least time a polled conversation can take on a serial line: the host
// writes a request, the device answers after a fixed turnaround, and the
// next request follows the answer. Every byte crosses the line in turn (10
// bits a byte at the line's rate); each answered exchange adds the
// turnaround between the request's last byte and the answer's first. Host
// bytes without an answer of their own (acknowledgements) count as wire
// time of the exchange they precede.
#pragma once

#include <chrono>

#include "bench/common/line_tally.h"
#include "bench/common/protocol_floor.h"

namespace velmora::bench {

ProtocolFloor turnaroundFloor(const LineCounts& counts, unsigned baud, std::chrono::milliseconds turnaround);

// Exchanges the device answered, and those it left unanswered.
std::size_t answeredExchanges(const LineCounts& counts);
std::size_t unansweredExchanges(const LineCounts& counts);

}  // namespace velmora::bench
