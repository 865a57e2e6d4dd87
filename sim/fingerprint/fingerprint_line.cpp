#include "sim/fingerprint/fingerprint_line.h"

#include <stdexcept>

#include "sim/fingerprint/line_session.h"
#include "sim/fingerprint/modem_front.h"

namespace velsim::fingerprint {

namespace {

std::shared_ptr<LineDevices<FingerprintDevice>> line_devices(std::vector<std::shared_ptr<FingerprintDevice>> devices) {
  return std::make_shared<LineDevices<FingerprintDevice>>(
      std::move(devices), [](const FingerprintDevice& d) { return unsigned{d.machine()}; });
}

LineProtocolFactory sessions_of(std::shared_ptr<LineDevices<FingerprintDevice>> devices, std::shared_ptr<PacketLog> log,
                                std::shared_ptr<Modem> modem) {
  return [devices, log, modem](const LineContext&) -> std::unique_ptr<LineProtocol> {
    auto session = std::make_unique<LineSession>(devices, log);
    if (!modem) return session;
    return std::make_unique<ModemFront>(std::move(session), modem);
  };
}

}  // namespace

LineProtocolFactory line_sessions(std::vector<std::shared_ptr<FingerprintDevice>> devices,
                                  std::shared_ptr<PacketLog> log, std::shared_ptr<Modem> modem) {
  return sessions_of(line_devices(std::move(devices)), std::move(log), std::move(modem));
}

LineProtocolFactory endpoint_sessions(std::shared_ptr<FingerprintDevice> device, std::shared_ptr<PacketLog> log) {
  if (!device) throw std::invalid_argument("null device");
  return [device, log](const LineContext&) { return std::make_unique<LineSession>(device, log); };
}

FingerprintLine::FingerprintLine(std::vector<std::shared_ptr<FingerprintDevice>> devices, unsigned pace_baud,
                                 std::shared_ptr<Modem> modem)
    : devices_(line_devices(std::move(devices))), log_(std::make_shared<PacketLog>()), modem_(std::move(modem)) {
  transport_ = std::make_unique<PtyTransport>(sessions_of(devices_, log_, modem_), pace_baud);
}

FingerprintDevice& FingerprintLine::device(std::uint8_t machine) const {
  auto* found = devices_->addressed(machine);
  if (!found) throw std::out_of_range("no terminal " + std::to_string(machine) + " on the line");
  return *found;
}

FingerprintEndpoint::FingerprintEndpoint(std::string address, std::shared_ptr<FingerprintDevice> device,
                                         std::uint16_t port)
    : device_(std::move(device)), log_(std::make_shared<PacketLog>()) {
  transport_ = std::make_unique<TcpTransport>(std::move(address), port, endpoint_sessions(device_, log_));
}

}  // namespace velsim::fingerprint
