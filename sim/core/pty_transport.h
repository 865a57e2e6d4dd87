// A serial line (RS-485) stood for by a pseudo-terminal: the host opens
// path(), the devices on the line answer through the master side. One
// session, made when the line opens, serves the line for its whole life;
// it decides which of the devices on the line a host's bytes address.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "sim/core/byte_log.h"
#include "sim/core/line_pacer.h"
#include "sim/core/line_protocol.h"
#include "sim/core/line_speaker.h"
#include "sim/core/pty_exclusive_release.h"
#include "sim/core/stop_event.h"
#include "sim/core/unique_fd.h"

namespace velsim {

class PtyTransport {
 public:
  // Throws std::system_error when no pseudo-terminal can be opened, and what
  // `make_session` throws. `pace_baud` paces the line at that rate (see
  // line_pacer.h); 0: no pacing.
  explicit PtyTransport(const LineProtocolFactory& make_session, unsigned pace_baud = 0);
  ~PtyTransport();
  PtyTransport(const PtyTransport&) = delete;
  PtyTransport& operator=(const PtyTransport&) = delete;

  // The slave device the host opens, e.g. /dev/pts/7.
  const std::string& path() const { return path_; }
  ByteLog& received() { return received_; }
  const ByteLog& received() const { return received_; }

 private:
  void run();

  UniqueFd master_;
  std::string path_;
  UniqueFd slave_;
  PtyExclusiveRelease exclusive_;
  ByteLog received_;
  LineSpeaker speaker_;
  std::unique_ptr<LineProtocol> session_;
  LinePacer pacer_;
  StopEvent stop_;
  std::thread thread_;
};

}  // namespace velsim
