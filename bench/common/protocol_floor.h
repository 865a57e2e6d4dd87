// The least time a conversation can take on a serial line: its steps one
// after another, each as long as the wire time of its bytes (10 bits a byte
// at the line's rate) or, where the protocol makes the host pause, as long
// as that pause, whichever is longer (bytes that cross while the host
// pauses cost no extra time). Baud 0 stands for a line without wire time,
// such as loopback TCP, where only the pauses count.
#pragma once

#include <cstddef>

namespace velmora::bench {

class ProtocolFloor {
 public:
  explicit ProtocolFloor(unsigned baud) : baud_(baud) {}
  // Bytes that cross one after another.
  void wire(std::size_t bytes);
  // A pause the protocol fixes, with the bytes that cross meanwhile.
  void pause(int ms, std::size_t bytesMeanwhile = 0);
  double seconds() const { return seconds_; }

 private:
  double wireSeconds(std::size_t bytes) const;
  unsigned baud_;
  double seconds_ = 0;
};

}  // namespace velmora::bench
