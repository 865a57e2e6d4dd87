// termsim: runs simulated card terminals on pseudo-terminal serial lines and
// loopback LAN endpoints until SIGINT/SIGTERM (or --seconds).
#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <ctime>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "sim/diagnostics.h"
#include "sim/termsim/options.h"
#include "sim/termsim/ports_ini.h"
#include "sim/termsim/simulation.h"

namespace {

// Blocked in every thread, so that only wait_for_stop() receives them.
sigset_t stop_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signals;
}

void wait_for_stop(const sigset_t& signals, std::optional<unsigned> seconds) {
  if (!seconds) {
    int received = 0;
    sigwait(&signals, &received);
    return;
  }
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += *seconds;
  for (;;) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    long long left_ns = (deadline.tv_sec - now.tv_sec) * 1'000'000'000LL + (deadline.tv_nsec - now.tv_nsec);
    if (left_ns <= 0) return;
    const timespec left{static_cast<time_t>(left_ns / 1'000'000'000LL), static_cast<long>(left_ns % 1'000'000'000LL)};
    if (sigtimedwait(&signals, nullptr, &left) >= 0 || errno != EINTR) return;
  }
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
    return 2;
  }
  if (options.help) {
    std::cout << usage();
    return 0;
  }
  velsim::set_notes_enabled(!options.quiet);
  const auto signals = stop_signals();
  try {
    Simulation simulation(options);
    if (options.ports_ini) write_ports_ini(*options.ports_ini, simulation.serial_paths());
    for (const auto& line : simulation.describe()) std::cout << line << '\n';
    std::cout.flush();
    wait_for_stop(signals, options.seconds);
  } catch (const std::exception& error) {
    std::cerr << "termsim: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
