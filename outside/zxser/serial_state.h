// What the serial stand-in keeps for the whole process, in one place: the
// open line, whether it went through a modem, and its packet buffer.
#pragma once

#include <memory>
#include <string>

#include "platform/link/link.h"
#include "zxnet/packets.h"

namespace velmora::zxser {

inline constexpr int kBaud = 9600;
inline constexpr int kDialWaitMs = 60000;
inline constexpr int kHighestPort = 255;

class SerialState {
 public:
  // 1 when COM<port> is open (and, through a modem, connected).
  int open(int port, bool useModem, const std::string& telephone);
  void close();
  // The open line's packets; null when no line is open.
  velmora::zxnet::PacketLine* line() { return line_.get(); }

 private:
  std::unique_ptr<velmora::link::Link> link_;
  std::unique_ptr<velmora::zxnet::PacketLine> line_;
  bool throughModem_ = false;
  velmora::zxnet::PacketBuffer buffer_{};
};

SerialState& serialState();

}  // namespace velmora::zxser
