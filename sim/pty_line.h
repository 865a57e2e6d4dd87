// A serial line (RS-485) stood for by a pseudo-terminal: the host opens
// path(), the terminals on the line answer through the master side. Several
// terminals share one line, each with its own machine number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sim/card_terminal.h"
#include "sim/line_pacer.h"
#include "sim/line_session.h"
#include "sim/pty_exclusive_release.h"
#include "sim/received_log.h"
#include "sim/stop_event.h"
#include "sim/unique_fd.h"

namespace velsim {

class PtyLine {
 public:
  // Throws std::invalid_argument for an empty list or a repeated machine
  // number, std::system_error when no pseudo-terminal can be opened.
  // `pace_baud` paces the line at that rate (see line_pacer.h); 0: no pacing.
  explicit PtyLine(std::vector<std::shared_ptr<CardTerminal>> terminals, unsigned pace_baud = 0);
  ~PtyLine();
  PtyLine(const PtyLine&) = delete;
  PtyLine& operator=(const PtyLine&) = delete;

  // The slave device the host opens, e.g. /dev/pts/7.
  const std::string& path() const { return path_; }
  ReceivedLog& received() { return received_; }
  const std::vector<std::shared_ptr<CardTerminal>>& terminals() const { return terminals_; }
  // Throws std::out_of_range when no terminal on the line has that number.
  CardTerminal& terminal(std::uint8_t machine_number) const;

 private:
  void run();
  void take_input();

  std::vector<std::shared_ptr<CardTerminal>> terminals_;
  UniqueFd master_;
  std::string path_;
  UniqueFd slave_;
  PtyExclusiveRelease exclusive_;
  ReceivedLog received_;
  LineSession session_;
  LinePacer pacer_;
  StopEvent stop_;
  std::thread thread_;
};

}  // namespace velsim
