// A dial-up modem in front of a line's session: the host's bytes pass
// through the modem first (its command mode, the dial, "+++"), and only
// while it is connected in data mode do they reach the terminals, and
// their replies the host. The modem itself is the panels' (sim/panel/modem.h).
#pragma once

#include <memory>
#include <optional>

#include "sim/core/line_protocol.h"
#include "sim/panel/modem.h"

namespace velsim::fingerprint {

class ModemFront : public LineProtocol {
 public:
  ModemFront(std::unique_ptr<LineProtocol> terminals, std::shared_ptr<panels::Modem> modem);

  LineOutput answer(ByteView input) override;
  std::optional<std::chrono::milliseconds> unprompted_interval() const override;
  LineOutput unprompted() override;

 private:
  std::unique_ptr<LineProtocol> terminals_;
  std::shared_ptr<panels::Modem> modem_;
};

}  // namespace velsim::fingerprint
