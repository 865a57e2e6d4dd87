// A dial-up modem in front of a line's session: the host's bytes pass
// through the modem first (its command mode, the dial, "+++"), and only
// while it is connected in data mode do they reach the terminals, and
// their replies the host. The modem itself is the shared one (sim/core/modem.h).
#pragma once

#include <memory>
#include <optional>

#include "sim/core/line_protocol.h"
#include "sim/core/modem.h"

namespace velsim::fingerprint {

class ModemFront : public LineProtocol {
 public:
  ModemFront(std::unique_ptr<LineProtocol> terminals, std::shared_ptr<Modem> modem);

  LineOutput answer(ByteView input) override;
  std::optional<std::chrono::milliseconds> unprompted_interval() const override;
  LineOutput unprompted() override;

 private:
  std::unique_ptr<LineProtocol> terminals_;
  std::shared_ptr<Modem> modem_;
};

}  // namespace velsim::fingerprint
