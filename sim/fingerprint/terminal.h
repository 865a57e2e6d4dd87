// What a line or endpoint needs of a fingerprint terminal, whatever its
// family: its machine number, power, faults, its answer to one packet, the
// family's framing (which commands carry data, whether TCP asks for a login
// first) and the frames it sends of its own accord.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/core/bytes.h"
#include "sim/fingerprint/faults.h"
#include "sim/fingerprint/packets.h"

namespace velsim::fingerprint {

// What handle() decided: a reply to send, or silence.
struct Handled {
  std::optional<Bytes> reply;
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  virtual std::uint8_t machine() const = 0;
  virtual bool powered() const = 0;
  virtual FingerprintFaults& faults() = 0;
  // Carries out one packet addressed to this terminal (the line applies the
  // faults). Silent while powered off; a wake-up powers on.
  virtual Handled handle(const Packet& packet) = 0;

  // Over TCP, every command but the login is refused until a login was accepted.
  virtual bool needs_login() const = 0;
  virtual PacketParser::CarriesData carries_data() const = 0;

  // Whether the terminal ever sends unprompted frames (the line then looks
  // for them now and then), and the frames due now, each taken once.
  virtual bool may_push() const { return false; }
  virtual std::vector<Bytes> take_pushed() { return {}; }
};

}  // namespace velsim::fingerprint
