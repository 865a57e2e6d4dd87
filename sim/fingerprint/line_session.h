// The session of a pseudo-terminal line or of one TCP connection: cuts the
// host's bytes into packets, logs them, finds the addressed terminal and
// lets it answer, with the terminal's faults applied to the reply.
#pragma once

#include <memory>
#include <vector>

#include "sim/core/line_devices.h"
#include "sim/core/line_protocol.h"
#include "sim/fingerprint/fingerprint_device.h"
#include "sim/fingerprint/packet_log.h"
#include "sim/fingerprint/packets.h"

namespace velsim::fingerprint {

class LineSession : public LineProtocol {
 public:
  // Serial line: only the terminal whose machine number a packet names
  // answers; the wake-up reaches all. No login needed.
  LineSession(std::shared_ptr<LineDevices<FingerprintDevice>> devices, std::shared_ptr<PacketLog> log);
  // TCP connection to one terminal: it answers whatever machine number a
  // packet names, and refuses (value 4) every command but the login 0x80
  // until a login with its password was accepted.
  LineSession(std::shared_ptr<FingerprintDevice> device, std::shared_ptr<PacketLog> log);

  LineOutput answer(ByteView input) override;

 private:
  FingerprintDevice* addressed(const Packet& packet) const;
  // False: stop answering (the connection is dropped).
  bool answer_packet(const Packet& packet, LineOutput& output);

  std::shared_ptr<LineDevices<FingerprintDevice>> devices_;
  std::shared_ptr<FingerprintDevice> network_device_;
  std::shared_ptr<PacketLog> log_;
  PacketParser parser_;
  bool logged_in_ = false;
  bool gap_set_ = false;
};

}  // namespace velsim::fingerprint
