// The session of a pseudo-terminal line or of one TCP connection: cuts the
// host's bytes into packets, logs them, finds the addressed terminal and
// lets it answer, with the terminal's faults applied to the reply. Frames a
// terminal sends of its own accord leave between replies, never inside one.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "sim/core/line_devices.h"
#include "sim/core/line_protocol.h"
#include "sim/fingerprint/packet_log.h"
#include "sim/fingerprint/packets.h"
#include "sim/fingerprint/terminal.h"

namespace velsim::fingerprint {

// How often a line with terminals that push looks for their frames.
inline constexpr auto kPushInterval = std::chrono::milliseconds(10);

// The terminals of one line, looked up by machine number.
using TerminalDevices = LineDevices<Terminal>;

template <typename Device>
std::shared_ptr<TerminalDevices> terminal_devices(const std::vector<std::shared_ptr<Device>>& devices) {
  return std::make_shared<TerminalDevices>(std::vector<std::shared_ptr<Terminal>>(devices.begin(), devices.end()),
                                           [](const Terminal& t) { return unsigned{t.machine()}; });
}

class LineSession : public LineProtocol {
 public:
  // Serial line: only the terminal whose machine number a packet names
  // answers; the wake-up reaches all. No login needed. The line's terminals
  // are of one family: the first one's framing applies.
  LineSession(std::shared_ptr<TerminalDevices> devices, std::shared_ptr<PacketLog> log);
  template <typename Device>
  LineSession(const std::shared_ptr<LineDevices<Device>>& devices, std::shared_ptr<PacketLog> log)
      : LineSession(terminal_devices(devices->all()), std::move(log)) {}
  // TCP connection to one terminal: it answers whatever machine number a
  // packet names; a family that wants a login refuses (value 4) every
  // command but the login 0x80 until a login with its password was accepted.
  LineSession(std::shared_ptr<Terminal> device, std::shared_ptr<PacketLog> log);

  LineOutput answer(ByteView input) override;
  std::optional<std::chrono::milliseconds> unprompted_interval() const override;
  LineOutput unprompted() override;

 private:
  Terminal* addressed(const Packet& packet) const;
  // False: stop answering (the connection is dropped).
  bool answer_packet(const Packet& packet, LineOutput& output);
  std::vector<Terminal*> all() const;

  std::shared_ptr<TerminalDevices> devices_;
  std::shared_ptr<Terminal> network_device_;
  std::shared_ptr<PacketLog> log_;
  PacketParser parser_;
  bool may_push_ = false;
  bool logged_in_ = false;
  bool gap_set_ = false;
};

}  // namespace velsim::fingerprint
