// What crossed a simulated line, counted where the simulator takes the
// host's bytes and hands back the clocks' answers: a LineProtocol that
// passes everything on to the clocks' own session and counts it.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "sim/core/line_protocol.h"

namespace velmora::bench {

// One step of a conversation: bytes the host wrote, up to and including
// those the simulator answered, and the answer.
struct Exchange {
  std::size_t hostBytes = 0;
  std::size_t clockBytes = 0;
};

struct LineCounts {
  std::vector<Exchange> exchanges;  // in order; the last may be unanswered

  std::size_t hostBytes() const;
  std::size_t clockBytes() const;
};

class LineTally {
 public:
  // The session factory of `sessions` with every session counted here.
  velsim::LineProtocolFactory counting(velsim::LineProtocolFactory sessions);

  void reset();
  LineCounts counts() const;

  void took(std::size_t hostBytes, std::size_t clockBytes);

 private:
  mutable std::mutex mutex_;
  LineCounts counts_;
};

}  // namespace velmora::bench
