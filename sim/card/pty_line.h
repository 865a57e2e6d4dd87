// A serial line (RS-485) of card terminals stood for by a pseudo-terminal:
// the host opens path(), the terminals on the line answer through the master
// side. Several terminals share one line, each with its own machine number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/card/card_terminal.h"
#include "sim/card/line_session.h"
#include "sim/card/received_log.h"
#include "sim/core/line_devices.h"
#include "sim/core/pty_transport.h"

namespace velsim {

class PtyLine {
 public:
  // Throws std::invalid_argument for an empty list or a repeated machine
  // number, std::system_error when no pseudo-terminal can be opened.
  // `pace_baud` paces the line at that rate (see line_pacer.h); 0: no pacing.
  explicit PtyLine(std::vector<std::shared_ptr<CardTerminal>> terminals, unsigned pace_baud = 0);

  // The slave device the host opens, e.g. /dev/pts/7.
  const std::string& path() const { return transport_.path(); }
  ReceivedLog& received() { return received_; }
  const std::vector<std::shared_ptr<CardTerminal>>& terminals() const { return terminals_.all(); }
  // Throws std::out_of_range when no terminal on the line has that number.
  CardTerminal& terminal(std::uint8_t machine_number) const;

 private:
  LineDevices<CardTerminal> terminals_;
  PtyTransport transport_;
  ReceivedLog received_{transport_.received()};
};

// Makes the session of a serial line of these terminals.
LineProtocolFactory serial_line_sessions(std::vector<std::shared_ptr<CardTerminal>> terminals);

}  // namespace velsim
