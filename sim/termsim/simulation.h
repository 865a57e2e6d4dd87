// The endpoints termsim runs, built from its options.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/pty_line.h"
#include "sim/tcp_endpoint.h"
#include "sim/termsim/options.h"

namespace velsim::termsim {

class Simulation {
 public:
  explicit Simulation(const Options& options);

  // One line per endpoint, e.g. "serial COM1 /dev/pts/7: new-type 1, old-type 2"
  // or "lan 127.0.0.2:1024: new-type".
  std::vector<std::string> describe() const;
  std::vector<std::string> serial_paths() const;

 private:
  std::vector<std::unique_ptr<PtyLine>> lines_;
  std::vector<std::unique_ptr<TcpEndpoint>> endpoints_;
};

}  // namespace velsim::termsim
