/*
 * Builds the LAN endpoint: the terminal is checked to be non-null, and for each accepted
 * connection the transport gets a new LAN-addressed session over that one terminal.
 */
#include "sim/card/tcp_endpoint.h"

#include <stdexcept>

namespace velsim {

namespace {

std::shared_ptr<CardTerminal> checked(std::shared_ptr<CardTerminal> terminal) {
  if (!terminal) throw std::invalid_argument("null terminal");
  return terminal;
}

}  // namespace

LineProtocolFactory lan_connection_sessions(std::shared_ptr<CardTerminal> terminal) {
  return [terminal = checked(std::move(terminal))](const LineContext& context) {
    return std::make_unique<LineSession>(std::vector{terminal}, Addressing::Lan, std::string(context.where));
  };
}

// terminal_ is declared before transport_, so it is already set when the factory copies it.
TcpEndpoint::TcpEndpoint(std::string address, std::shared_ptr<CardTerminal> terminal, std::uint16_t port)
    : terminal_(checked(std::move(terminal))),
      transport_(std::move(address), port, lan_connection_sessions(terminal_)) {}

}  // namespace velsim
