/*
 * Builds request and reply frames, which share one layout, and the host's acknowledgement frames.
 */
#include "sim/panel/frames.h"

#include "sim/panel/wire.h"

namespace velsim::panels {

// Example: command 0x10 with data 01 02 gives 0x10 ^ 0x01 ^ 0x02 = 0x13; with no data the check
// equals the command byte.
std::uint8_t check_of(std::uint8_t command, ByteView data) {
  std::uint8_t check = command;
  for (const auto b : data) check ^= b;
  return check;
}

Bytes request_frame(std::uint8_t address, std::uint8_t command, ByteView data) {
  Bytes frame(wire::kPreambleLength, wire::kPreamble);
  frame.push_back(address);
  frame.push_back(command);
  append(frame, data);
  frame.push_back(check_of(command, data));
  return frame;
}

Bytes reply_frame(std::uint8_t address, std::uint8_t status, ByteView data) {
  return request_frame(address, status, data);
}

// With no data the check repeats the status byte, which gives the doubled byte.
Bytes acknowledgement(std::uint8_t address, bool good) {
  return request_frame(address, good ? wire::kAccepted : wire::kRejected);
}

}  // namespace velsim::panels
