/*
 * Turns bytes and pauses into seconds for ProtocolFloor.
 */
#include "bench/common/protocol_floor.h"

#include <algorithm>

namespace velmora::bench {

double ProtocolFloor::wireSeconds(std::size_t bytes) const {
  return baud_ == 0 ? 0 : static_cast<double>(bytes) * 10.0 / baud_;
}

void ProtocolFloor::wire(std::size_t bytes) { seconds_ += wireSeconds(bytes); }

void ProtocolFloor::pause(int ms, std::size_t bytesMeanwhile) {
  // For example, a 25 ms pause with 48 bytes at 9600 baud costs max(0.025, 0.05) = 0.05 s.
  seconds_ += std::max(ms / 1000.0, wireSeconds(bytesMeanwhile));
}

}  // namespace velmora::bench
