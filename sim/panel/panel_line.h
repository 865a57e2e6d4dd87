// A serial line of panels stood for by a pseudo-terminal: the host opens
// path(); the panels (behind a modem, when asked) answer through the master
// side.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "sim/core/byte_log.h"
#include "sim/core/line_devices.h"
#include "sim/core/line_protocol.h"
#include "sim/core/pty_transport.h"
#include "sim/panel/line_session.h"
#include "sim/core/modem.h"
#include "sim/panel/panel_device.h"

namespace velsim::panels {

struct PanelLineOptions {
  bool modem = false;
  unsigned pace_baud = 0;  // 0: not paced; else replies take the line's wire time at this rate
  std::chrono::milliseconds turnaround = kDefaultTurnaround;  // request's last byte to reply's first
  ModemTiming modem_timing{};
};

// The sessions of a line of these panels; `modem` may be null.
LineProtocolFactory panel_line_sessions(std::vector<std::shared_ptr<PanelDevice>> panels,
                                        std::shared_ptr<Modem> modem,
                                        std::chrono::milliseconds turnaround = kDefaultTurnaround);

class PanelLine {
 public:
  // Throws std::invalid_argument for an empty list or a repeated address,
  // std::system_error when no pseudo-terminal can be opened.
  explicit PanelLine(std::vector<std::shared_ptr<PanelDevice>> panels, PanelLineOptions options = {});

  const std::string& path() const { return transport_.path(); }
  ByteLog& received() { return transport_.received(); }
  const std::vector<std::shared_ptr<PanelDevice>>& panels() const { return panels_.all(); }
  // Throws std::out_of_range when no panel on the line has that address.
  PanelDevice& panel(unsigned address) const;
  // Throws std::logic_error on a line without modem.
  Modem& modem() const;

 private:
  LineDevices<PanelDevice> panels_;
  std::shared_ptr<Modem> modem_;
  PtyTransport transport_;
};

}  // namespace velsim::panels
