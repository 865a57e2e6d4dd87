/*
 * Adds up the bytes of a span into the one-byte checksum that frames carry on the wire.
 */
#include "sim/card/checksums.h"

namespace velsim {

std::uint8_t checksum(ByteView bytes) {
  unsigned sum = 0;
  for (auto b : bytes) sum += b;
  return static_cast<std::uint8_t>(sum & 0xFF);
}

}  // namespace velsim
