// Where fingerprint terminals are reached: a serial line (a pseudo-terminal
// with several machine numbers on it) and a LAN endpoint (one terminal on a
// loopback address, port 5005 unless told). Both log every packet received.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/core/byte_log.h"
#include "sim/core/line_devices.h"
#include "sim/core/line_protocol.h"
#include "sim/core/pty_transport.h"
#include "sim/core/tcp_transport.h"
#include "sim/fingerprint/fingerprint_device.h"
#include "sim/fingerprint/packet_log.h"
#include "sim/core/modem.h"

namespace velsim::fingerprint {

inline constexpr std::uint16_t kDefaultPort = 5005;

// Sessions for a line of these terminals (behind `modem` when not null),
// or for connections to one; all of them log to `log` (may be null).
LineProtocolFactory line_sessions(std::vector<std::shared_ptr<FingerprintDevice>> devices,
                                  std::shared_ptr<PacketLog> log, std::shared_ptr<Modem> modem = nullptr);
LineProtocolFactory endpoint_sessions(std::shared_ptr<FingerprintDevice> device, std::shared_ptr<PacketLog> log);

class FingerprintLine {
 public:
  // Throws std::invalid_argument for an empty list or a repeated machine
  // number, std::system_error when no pseudo-terminal can be opened.
  // `pace_baud` paces replies at that rate; 0: not paced. With `modem`, the
  // host dials the line first (ATDT...) and talks to the terminals once
  // connected.
  explicit FingerprintLine(std::vector<std::shared_ptr<FingerprintDevice>> devices, unsigned pace_baud = 0,
                           std::shared_ptr<Modem> modem = nullptr);

  const std::string& path() const { return transport_->path(); }
  ByteLog& received() { return transport_->received(); }
  PacketLog& packets() { return *log_; }
  const std::vector<std::shared_ptr<FingerprintDevice>>& devices() const { return devices_->all(); }
  // Throws std::out_of_range when no terminal on the line has that number.
  FingerprintDevice& device(std::uint8_t machine) const;
  // Null on a line without modem.
  Modem* modem() const { return modem_.get(); }

 private:
  std::shared_ptr<LineDevices<FingerprintDevice>> devices_;
  std::shared_ptr<PacketLog> log_;
  std::shared_ptr<Modem> modem_;
  std::unique_ptr<PtyTransport> transport_;
};

class FingerprintEndpoint {
 public:
  // Throws std::invalid_argument for an address outside 127.0.0.0/8 or a
  // null device, std::system_error when it cannot listen.
  FingerprintEndpoint(std::string address, std::shared_ptr<FingerprintDevice> device,
                      std::uint16_t port = kDefaultPort);

  const std::string& address() const { return transport_->address(); }
  std::uint16_t port() const { return transport_->port(); }
  const std::string& where() const { return transport_->where(); }
  ByteLog& received() { return transport_->received(); }
  PacketLog& packets() { return *log_; }
  std::size_t connections_accepted() const { return transport_->connections_accepted(); }
  FingerprintDevice& device() const { return *device_; }

 private:
  std::shared_ptr<FingerprintDevice> device_;
  std::shared_ptr<PacketLog> log_;
  std::unique_ptr<TcpTransport> transport_;
};

}  // namespace velsim::fingerprint
