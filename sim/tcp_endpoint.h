// A LAN terminal listening on a loopback address. Connections are served one
// after another, each with a fresh parser session; a wake-up must carry the
// LAN address (250).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "sim/card_terminal.h"
#include "sim/line_output.h"
#include "sim/received_log.h"
#include "sim/stop_event.h"
#include "sim/unique_fd.h"
#include "termlink/wire_constants.h"

namespace velsim {

// True for a dotted IPv4 address within 127.0.0.0/8.
bool is_loopback_address(std::string_view address);

class TcpEndpoint {
 public:
  // Port 0 picks a free port (see port()). Throws std::invalid_argument for an
  // address outside 127.0.0.0/8, std::system_error when it cannot listen.
  TcpEndpoint(std::string address, std::shared_ptr<CardTerminal> terminal,
              std::uint16_t port = termlink::wire::kLanPort);
  ~TcpEndpoint();
  TcpEndpoint(const TcpEndpoint&) = delete;
  TcpEndpoint& operator=(const TcpEndpoint&) = delete;

  const std::string& address() const { return address_; }
  std::uint16_t port() const { return port_; }
  // "127.0.0.2:1024"
  const std::string& where() const { return where_; }
  CardTerminal& terminal() const { return *terminal_; }
  const std::shared_ptr<CardTerminal>& shared_terminal() const { return terminal_; }
  ReceivedLog& received() { return received_; }
  std::size_t connections_accepted() const { return accepted_.load(); }

 private:
  void run();
  // False when the endpoint is stopping.
  bool serve(UniqueFd connection);
  // What the connection does after an output went out; a terminal that
  // drops the connection ends it.
  enum class Next { Serve, Close, Stop };
  Next send(int connection, const LineOutput& output);

  std::string address_;
  std::shared_ptr<CardTerminal> terminal_;
  UniqueFd listener_;
  std::uint16_t port_ = 0;
  std::string where_;
  ReceivedLog received_;
  std::atomic<std::size_t> accepted_{0};
  StopEvent stop_;
  std::thread thread_;
};

}  // namespace velsim
