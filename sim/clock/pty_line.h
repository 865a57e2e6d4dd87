// A serial line (RS-485) of clocks stood for by a pseudo-terminal: the host
// opens path(), the clocks on the line answer through the master side.
// Several clocks share one line, each under its own ID.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/clock/clock_device.h"
#include "sim/core/byte_log.h"
#include "sim/core/line_devices.h"
#include "sim/core/line_protocol.h"
#include "sim/core/pty_transport.h"

namespace velsim::clocks {

class PtyLine {
 public:
  // Throws std::invalid_argument for an empty list or a repeated ID,
  // std::system_error when no pseudo-terminal can be opened. `pace_baud`
  // paces the line at that rate (see line_pacer.h); 0: no pacing.
  explicit PtyLine(std::vector<std::shared_ptr<ClockDevice>> clocks, unsigned pace_baud = 0);

  // The slave device the host opens, e.g. /dev/pts/7.
  const std::string& path() const { return transport_.path(); }
  // Every byte the host sent.
  ByteLog& received() { return transport_.received(); }
  const std::vector<std::shared_ptr<ClockDevice>>& clocks() const { return clocks_.all(); }
  // Throws std::out_of_range when no clock on the line has that ID.
  ClockDevice& clock(unsigned id) const;

 private:
  LineDevices<ClockDevice> clocks_;
  PtyTransport transport_;
};

// Makes the session of a serial line of these clocks.
LineProtocolFactory serial_line_sessions(std::vector<std::shared_ptr<ClockDevice>> clocks);

}  // namespace velsim::clocks
