// A benchmark of the clock library against one simulated clock, run over
// the two lines a host reaches it by: a pseudo-terminal paced at the
// clock's baud rate (COM1) and loopback TCP. Each line has its own clock
// and counts what crosses it; every run starts from a fresh connection.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "bench/common/bench_host.h"
#include "bench/common/timed_runs.h"
#include "sim/clock/clock_device.h"

namespace velmora::bench {

struct ClockBench {
  int clockId = 1;
  const char* lanAddress = nullptr;  // the TCP endpoint's address
  // A clock as the runs need it, made once per line.
  std::function<std::shared_ptr<velsim::clocks::ClockDevice>()> newClock;
  // The clock's state put back before each run.
  std::function<void(velsim::clocks::ClockDevice&)> fresh;
  // One timed run on an open, called handle, `what` naming the line in
  // failures; `tally` counts the line and is reset by the run when its
  // timing starts.
  std::function<Run(int handle, velsim::clocks::ClockDevice& clock, LineTally& tally, const char* what)> timed;
  FloorOf floorOf;
};

// The rows of the lines `arguments` asks for, the paced line first, with
// the library's files in `home`.
std::vector<Row> runLines(const ClockBench& bench, const Arguments& arguments, const ScratchHome& home);

}  // namespace velmora::bench
