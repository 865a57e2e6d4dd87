// The endpoints termsim runs, built from its options.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sim/pty_line.h"
#include "sim/stop_event.h"
#include "sim/tcp_endpoint.h"
#include "sim/termsim/options.h"

namespace velsim::termsim {

class Simulation {
 public:
  // Throws std::runtime_error when the record file cannot be read.
  explicit Simulation(const Options& options);
  ~Simulation();

  // One line per endpoint, e.g. "serial COM1 /dev/pts/7: new-type 1, old-type 2"
  // or "lan 127.0.0.2:1024: new-type".
  std::vector<std::string> describe() const;
  std::vector<std::string> serial_paths() const;
  // Every terminal's state (see state_json.h).
  std::string state_json() const;

 private:
  std::vector<std::shared_ptr<CardTerminal>> all_terminals() const;
  void punch_regularly(unsigned seconds);

  std::vector<std::unique_ptr<PtyLine>> lines_;
  std::vector<std::unique_ptr<TcpEndpoint>> endpoints_;
  StopEvent stop_punching_;
  std::thread puncher_;
};

}  // namespace velsim::termsim
