/*
 * Wires terminals to transports through a factory that gives each line or connection a new
 * LineSession over shared devices and log, wrapped in a ModemFront when a modem is given.
 * TerminalLine serves all its terminals on one pseudo-terminal and TerminalEndpoint one terminal
 * over TCP; both templates are instantiated here for the two device types.
 */
#include "sim/fingerprint/fingerprint_line.h"

#include <stdexcept>

#include "sim/fingerprint/line_session.h"
#include "sim/fingerprint/modem_front.h"

namespace velsim::fingerprint {

namespace {

LineProtocolFactory sessions_of(std::shared_ptr<TerminalDevices> devices, std::shared_ptr<PacketLog> log,
                                std::shared_ptr<Modem> modem) {
  // Each call makes a new session, so parser and login state belong to one line context, while
  // devices and log are shared through the captured pointers.
  return [devices, log, modem](const LineContext&) -> std::unique_ptr<LineProtocol> {
    auto session = std::make_unique<LineSession>(devices, log);
    if (!modem) return session;
    return std::make_unique<ModemFront>(std::move(session), modem);
  };
}

template <typename Device>
std::shared_ptr<LineDevices<Device>> typed_devices(std::vector<std::shared_ptr<Device>> devices) {
  return std::make_shared<LineDevices<Device>>(std::move(devices),
                                               [](const Device& d) { return unsigned{d.machine()}; });
}

std::shared_ptr<PacketLog> log_or_own(std::shared_ptr<PacketLog> log) {
  // A null log becomes a private one, so packets() has a log to return.
  return log ? std::move(log) : std::make_shared<PacketLog>();
}

}  // namespace

LineProtocolFactory terminal_line_sessions(std::vector<std::shared_ptr<Terminal>> devices,
                                           std::shared_ptr<PacketLog> log, std::shared_ptr<Modem> modem) {
  return sessions_of(terminal_devices(devices), std::move(log), std::move(modem));
}

LineProtocolFactory endpoint_sessions(std::shared_ptr<Terminal> device, std::shared_ptr<PacketLog> log) {
  // Checked here, so a null device throws before any transport is made.
  if (!device) throw std::invalid_argument("null device");
  return [device, log](const LineContext&) { return std::make_unique<LineSession>(device, log); };
}

template <typename Device>
TerminalLine<Device>::TerminalLine(std::vector<std::shared_ptr<Device>> devices, unsigned pace_baud,
                                   std::shared_ptr<Modem> modem, std::shared_ptr<PacketLog> log)
    : devices_(typed_devices(std::move(devices))), log_(log_or_own(std::move(log))), modem_(std::move(modem)) {
  // The devices parameter has been moved into devices_, so the session factory takes the list from
  // there.
  transport_ = std::make_unique<PtyTransport>(sessions_of(terminal_devices(devices_->all()), log_, modem_), pace_baud);
}

template <typename Device>
Device& TerminalLine<Device>::device(std::uint8_t machine) const {
  auto* found = devices_->addressed(machine);
  if (!found) throw std::out_of_range("no terminal " + std::to_string(machine) + " on the line");
  return *found;
}

template <typename Device>
TerminalEndpoint<Device>::TerminalEndpoint(std::string address, std::shared_ptr<Device> device, std::uint16_t port,
                                           std::shared_ptr<PacketLog> log)
    : device_(std::move(device)), log_(log_or_own(std::move(log))) {
  transport_ = std::make_unique<TcpTransport>(std::move(address), port, endpoint_sessions(device_, log_));
}

// Explicit instantiations that match the extern declarations in the header.
template class TerminalLine<FingerprintDevice>;
template class TerminalLine<Zx30pDevice>;
template class TerminalEndpoint<FingerprintDevice>;
template class TerminalEndpoint<Zx30pDevice>;

}  // namespace velsim::fingerprint
