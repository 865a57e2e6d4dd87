// A device listening on a loopback address. Connections are served one
// after another, each with a fresh session from the family's factory.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "sim/core/byte_log.h"
#include "sim/core/line_protocol.h"
#include "sim/core/stop_event.h"
#include "sim/core/unique_fd.h"

namespace velsim {

// True for a dotted IPv4 address within 127.0.0.0/8.
bool is_loopback_address(std::string_view address);

class TcpTransport {
 public:
  // Port 0 picks a free port (see port()). Throws std::invalid_argument for an
  // address outside 127.0.0.0/8, std::system_error when it cannot listen.
  TcpTransport(std::string address, std::uint16_t port, LineProtocolFactory make_session);
  ~TcpTransport();
  TcpTransport(const TcpTransport&) = delete;
  TcpTransport& operator=(const TcpTransport&) = delete;

  const std::string& address() const { return address_; }
  std::uint16_t port() const { return port_; }
  // "127.0.0.2:1024"
  const std::string& where() const { return where_; }
  ByteLog& received() { return received_; }
  const ByteLog& received() const { return received_; }
  std::size_t connections_accepted() const { return accepted_.load(); }

 private:
  void run();
  // False when the transport is stopping.
  bool serve(UniqueFd connection);

  std::string address_;
  LineProtocolFactory make_session_;
  UniqueFd listener_;
  std::uint16_t port_ = 0;
  std::string where_;
  ByteLog received_;
  std::atomic<std::size_t> accepted_{0};
  StopEvent stop_;
  std::thread thread_;
};

}  // namespace velsim
