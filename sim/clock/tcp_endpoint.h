// A networked clock listening on a loopback address. Connections are served
// one after another, each with a fresh session; the host calls the clock by
// its ID as on a serial line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sim/clock/clock_device.h"
#include "sim/clock/wire.h"
#include "sim/core/byte_log.h"
#include "sim/core/line_protocol.h"
#include "sim/core/tcp_transport.h"

namespace velsim::clocks {

class TcpEndpoint {
 public:
  // Port 0 picks a free port (see port()). Throws std::invalid_argument for a
  // null clock or an address outside 127.0.0.0/8, std::system_error when it
  // cannot listen.
  TcpEndpoint(std::string address, std::shared_ptr<ClockDevice> clock, std::uint16_t port = wire::kTcpPort);

  const std::string& address() const { return transport_.address(); }
  std::uint16_t port() const { return transport_.port(); }
  // "127.0.3.1:5005"
  const std::string& where() const { return transport_.where(); }
  ClockDevice& clock() const { return *clock_; }
  ByteLog& received() { return transport_.received(); }
  std::size_t connections_accepted() const { return transport_.connections_accepted(); }

 private:
  std::shared_ptr<ClockDevice> clock_;
  TcpTransport transport_;
};

// Makes the session of each connection to this clock.
LineProtocolFactory network_sessions(std::shared_ptr<ClockDevice> clock);

}  // namespace velsim::clocks
