// A LAN card terminal listening on a loopback address. Connections are
// served one after another, each with a fresh parser session; a wake-up must
// carry the LAN address (250).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sim/card/card_terminal.h"
#include "sim/card/line_session.h"
#include "sim/card/received_log.h"
#include "sim/card/wire.h"
#include "sim/core/tcp_transport.h"

namespace velsim {

class TcpEndpoint {
 public:
  // Port 0 picks a free port (see port()). Throws std::invalid_argument for a
  // null terminal or an address outside 127.0.0.0/8, std::system_error when
  // it cannot listen.
  TcpEndpoint(std::string address, std::shared_ptr<CardTerminal> terminal,
              std::uint16_t port = card::wire::kLanPort);

  const std::string& address() const { return transport_.address(); }
  std::uint16_t port() const { return transport_.port(); }
  // "127.0.0.2:1024"
  const std::string& where() const { return transport_.where(); }
  CardTerminal& terminal() const { return *terminal_; }
  const std::shared_ptr<CardTerminal>& shared_terminal() const { return terminal_; }
  ReceivedLog& received() { return received_; }
  std::size_t connections_accepted() const { return transport_.connections_accepted(); }

 private:
  std::shared_ptr<CardTerminal> terminal_;
  TcpTransport transport_;
  ReceivedLog received_{transport_.received()};
};

// Makes the session of each connection to this LAN terminal.
LineProtocolFactory lan_connection_sessions(std::shared_ptr<CardTerminal> terminal);

}  // namespace velsim
