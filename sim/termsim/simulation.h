// The lines and endpoints termsim runs, built from its options by the
// devices' families.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sim/core/pty_transport.h"
#include "sim/core/stop_event.h"
#include "sim/core/tcp_transport.h"
#include "sim/termsim/family.h"
#include "sim/termsim/options.h"

namespace velsim::termsim {

class Simulation {
 public:
  // Throws std::runtime_error when a family cannot set its devices up (e.g.
  // an unreadable record file).
  explicit Simulation(const Options& options, const FamilyRegistry& families = builtin_families());
  ~Simulation();

  // One line per endpoint, e.g. "serial COM1 /dev/pts/7: new-type 1, old-type 2"
  // or "lan 127.0.0.2:1024: new-type".
  std::vector<std::string> describe() const;
  std::vector<std::string> serial_paths() const;
  // Every device's state: {"terminals": [...]}.
  std::string state_json() const;

 private:
  // The devices outlive the transport whose sessions they make.
  struct SerialLine {
    std::unique_ptr<DeviceGroup> devices;
    std::unique_ptr<PtyTransport> transport;
  };
  struct LanEndpoint {
    std::unique_ptr<DeviceGroup> devices;
    std::unique_ptr<TcpTransport> transport;
  };

  void punch_regularly(unsigned seconds);

  std::vector<SerialLine> lines_;
  std::vector<LanEndpoint> endpoints_;
  StopEvent stop_punching_;
  std::thread puncher_;
};

}  // namespace velsim::termsim
