// termsim: runs simulated devices of the registered families on
// pseudo-terminal serial lines and loopback LAN endpoints until
// SIGINT/SIGTERM (or --seconds). With --dump-json, SIGUSR1 and the stop write
// every device's state.
#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "sim/core/diagnostics.h"
#include "sim/termsim/options.h"
#include "sim/termsim/ports_ini.h"
#include "sim/termsim/simulation.h"

namespace {

// Blocked in every thread, so that only wait_for_stop() receives them.
sigset_t handled_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGUSR1);
  // The mask must be set before Simulation starts any thread, because new threads inherit it; a
  // thread that left these signals unblocked could receive SIGINT or SIGTERM and end the process
  // without the final dump.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signals;
}

// Waits for SIGINT/SIGTERM or the end of the time; SIGUSR1 runs `on_usr1`.
void wait_for_stop(const sigset_t& signals, std::optional<unsigned> seconds, const std::function<void()>& on_usr1) {
  if (!seconds) {
    for (;;) {
      int received = 0;
      // sigwait reports failure as a nonzero return value, not through errno. A failure, or any
      // signal other than SIGUSR1, ends the wait; SIGINT and SIGTERM therefore both stop the run.
      if (sigwait(&signals, &received) != 0 || received != SIGUSR1) return;
      on_usr1();
    }
  }
  timespec deadline{};
  // The monotonic clock keeps a change of the wall clock from shortening or stretching the
  // --seconds run.
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += *seconds;
  for (;;) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Working in one signed nanosecond count handles a negative nanosecond difference. For
    // example, a deadline of 10.2 s and a time of 9.9 s give 1e9 - 0.7e9 = 0.3e9 ns.
    long long left_ns = (deadline.tv_sec - now.tv_sec) * 1'000'000'000LL + (deadline.tv_nsec - now.tv_nsec);
    if (left_ns <= 0) return;
    // left_ns is positive here, so both parts are non-negative and the nanosecond part stays below
    // one second.
    const timespec left{static_cast<time_t>(left_ns / 1'000'000'000LL), static_cast<long>(left_ns % 1'000'000'000LL)};
    const int received = sigtimedwait(&signals, nullptr, &left);
    if (received == SIGUSR1) {
      on_usr1();
      continue;
    }
    // A SIGINT, a SIGTERM, a timeout (EAGAIN) or an error ends the wait. Only an interruption
    // loops, and the next pass recomputes the time that is left.
    if (received >= 0 || errno != EINTR) return;
  }
}

void dump_state(const std::string& file, const velsim::termsim::Simulation& simulation) {
  std::ofstream out(file, std::ios::trunc);
  out << simulation.state_json();
  // The stream is closed before it is checked, so a failed final flush also counts as a write
  // error.
  out.close();
  // A failed dump is only reported, so a bad --dump-json path does not stop a running simulation.
  if (!out) std::cerr << "termsim: cannot write " << file << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velsim::termsim;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  Options options;
  try {
    options = parse_options(args);
  } catch (const UsageError& error) {
    std::cerr << "termsim: " << error.what() << "\n" << usage();
    // Usage mistakes exit with 2, runtime failures with 1, and a normal run with 0.
    return 2;
  }
  if (options.help) {
    std::cout << usage();
    return 0;
  }
  velsim::set_notes_enabled(!options.quiet);
  const auto signals = handled_signals();
  try {
    Simulation simulation(options);
    // The file is written after the simulation exists, because the pseudo-terminal paths are only
    // known then.
    if (options.ports_ini) write_ports_ini(*options.ports_ini, simulation.serial_paths());
    for (const auto& line : simulation.describe()) std::cout << line << '\n';
    // The flush makes a process reading stdout see the device list before termsim blocks in the
    // wait.
    std::cout.flush();
    const auto dump = [&] {
      if (options.dump_json) dump_state(*options.dump_json, simulation);
    };
    wait_for_stop(signals, options.seconds, dump);
    // The state is written once more at the stop, whether the stop came from a signal or from the
    // end of --seconds.
    dump();
  } catch (const std::exception& error) {
    std::cerr << "termsim: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
