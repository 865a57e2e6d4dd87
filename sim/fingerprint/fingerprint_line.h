// Where fingerprint terminals are reached: a serial line (a pseudo-terminal
// with several machine numbers on it) and a LAN endpoint (one terminal on a
// loopback address, port 5005 unless told). Both log every packet received,
// to their own log or to one shared with other lines and endpoints.
// FingerprintLine / FingerprintEndpoint carry ZX47V terminals, Zx30pLine /
// Zx30pEndpoint ZX30P ones.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/core/byte_log.h"
#include "sim/core/line_devices.h"
#include "sim/core/line_protocol.h"
#include "sim/core/modem.h"
#include "sim/core/pty_transport.h"
#include "sim/core/tcp_transport.h"
#include "sim/fingerprint/fingerprint_device.h"
#include "sim/fingerprint/packet_log.h"
#include "sim/fingerprint/terminal.h"
#include "sim/fingerprint/zx30p_device.h"

namespace velsim::fingerprint {

inline constexpr std::uint16_t kDefaultPort = 5005;

// Sessions for a line of these terminals (behind `modem` when not null),
// or for connections to one; all of them log to `log` (may be null).
LineProtocolFactory terminal_line_sessions(std::vector<std::shared_ptr<Terminal>> devices,
                                           std::shared_ptr<PacketLog> log, std::shared_ptr<Modem> modem = nullptr);
template <typename Device>
LineProtocolFactory line_sessions(const std::vector<std::shared_ptr<Device>>& devices, std::shared_ptr<PacketLog> log,
                                  std::shared_ptr<Modem> modem = nullptr) {
  return terminal_line_sessions(std::vector<std::shared_ptr<Terminal>>(devices.begin(), devices.end()),
                                std::move(log), std::move(modem));
}
LineProtocolFactory endpoint_sessions(std::shared_ptr<Terminal> device, std::shared_ptr<PacketLog> log);

template <typename Device>
class TerminalLine {
 public:
  // Throws std::invalid_argument for an empty list or a repeated machine
  // number, std::system_error when no pseudo-terminal can be opened.
  // `pace_baud` paces replies at that rate; 0: not paced. With `modem`, the
  // host dials the line first (ATDT...) and talks to the terminals once
  // connected. Without `log`, the line has a log of its own.
  explicit TerminalLine(std::vector<std::shared_ptr<Device>> devices, unsigned pace_baud = 0,
                        std::shared_ptr<Modem> modem = nullptr, std::shared_ptr<PacketLog> log = nullptr);

  const std::string& path() const { return transport_->path(); }
  ByteLog& received() { return transport_->received(); }
  PacketLog& packets() { return *log_; }
  const std::vector<std::shared_ptr<Device>>& devices() const { return devices_->all(); }
  // Throws std::out_of_range when no terminal on the line has that number.
  Device& device(std::uint8_t machine) const;
  // Null on a line without modem.
  Modem* modem() const { return modem_.get(); }

 private:
  std::shared_ptr<LineDevices<Device>> devices_;
  std::shared_ptr<PacketLog> log_;
  std::shared_ptr<Modem> modem_;
  std::unique_ptr<PtyTransport> transport_;
};

template <typename Device>
class TerminalEndpoint {
 public:
  // Throws std::invalid_argument for an address outside 127.0.0.0/8 or a
  // null device, std::system_error when it cannot listen. Without `log`, the
  // endpoint has a log of its own.
  TerminalEndpoint(std::string address, std::shared_ptr<Device> device, std::uint16_t port = kDefaultPort,
                   std::shared_ptr<PacketLog> log = nullptr);

  const std::string& address() const { return transport_->address(); }
  std::uint16_t port() const { return transport_->port(); }
  const std::string& where() const { return transport_->where(); }
  ByteLog& received() { return transport_->received(); }
  PacketLog& packets() { return *log_; }
  std::size_t connections_accepted() const { return transport_->connections_accepted(); }
  Device& device() const { return *device_; }

 private:
  std::shared_ptr<Device> device_;
  std::shared_ptr<PacketLog> log_;
  std::unique_ptr<TcpTransport> transport_;
};

extern template class TerminalLine<FingerprintDevice>;
extern template class TerminalLine<Zx30pDevice>;
extern template class TerminalEndpoint<FingerprintDevice>;
extern template class TerminalEndpoint<Zx30pDevice>;

using FingerprintLine = TerminalLine<FingerprintDevice>;
using FingerprintEndpoint = TerminalEndpoint<FingerprintDevice>;
using Zx30pLine = TerminalLine<Zx30pDevice>;
using Zx30pEndpoint = TerminalEndpoint<Zx30pDevice>;

}  // namespace velsim::fingerprint
