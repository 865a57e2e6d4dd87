// Card list benchmark: SetAllowedCard of N cards into a simulated clock of
// model 547, over a pseudo-terminal paced at the clock's baud rate and over
// loopback TCP, through the exports of libpellowif.so. Each run loads every
// card into an emptied list on a fresh connection and takes its floor from
// what crossed the line meanwhile (load_floor.h): on the paced line mostly
// wire time, on TCP the pauses between the host's writes. Prints the medians
// of the runs, with the time 10,000 cards would take at that pace.
//
//   card_lists_bench [CARDS [RUNS [pty|tcp]]]   (1000 cards, 3 runs, both lines)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/card_lists/load_floor.h"
#include "bench/common/line_tally.h"
#include "pellowif/pellowif.h"
#include "sim/clock/card_field.h"
#include "sim/clock/clock_device.h"
#include "sim/clock/pty_line.h"
#include "sim/clock/tcp_endpoint.h"
#include "sim/clock/wire.h"
#include "sim/core/diagnostics.h"
#include "sim/core/pty_transport.h"
#include "sim/core/tcp_transport.h"

namespace {

using velmora::bench::LineCounts;
using velmora::bench::LineTally;
using velsim::clocks::ClockDevice;
using namespace std::chrono_literals;

constexpr unsigned kModel = 547;
constexpr int kClockId = 1;
const char* const kLanAddress = "127.0.13.1";
constexpr std::size_t kScaleTo = 10000;
constexpr auto kBeforeLoad = 50ms;  // the write gap left over from the set-up has passed
constexpr auto kAfterLoad = 100ms;  // the simulator has answered the last card

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "card_lists_bench: %s\n", what.c_str());
  std::exit(1);
}

std::vector<std::string> cards(std::size_t n) {
  std::vector<std::string> texts;
  const auto model = velsim::clocks::usual_model(kModel);
  for (std::size_t i = 1; i <= n; ++i) texts.push_back(velsim::clocks::field_text(velsim::clocks::card_field_for(model, i)));
  return texts;
}

void emptyList(ClockDevice& clock) {
  clock.update([](velsim::clocks::ClockState& state) {
    state.card_lists.allowed = {};
    state.card_lists.free_pages.clear();
    state.card_lists.next_page = 0x0100;
    state.memory = {};
  });
}

struct Run {
  double seconds = 0;
  LineCounts counts;
};

Run timedLoad(int handle, const std::vector<std::string>& texts, ClockDevice& clock, LineTally& tally, const char* what) {
  std::this_thread::sleep_for(kBeforeLoad);
  tally.reset();
  const auto begun = std::chrono::steady_clock::now();
  for (const auto& card : texts) {
    if (!SetAllowedCard(handle, card.c_str(), nullptr, "")) fail(std::string(what) + ": SetAllowedCard failed for " + card);
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begun;
  std::this_thread::sleep_for(kAfterLoad);
  if (clock.snapshot().card_lists.allowed.entries.size() != texts.size()) fail(std::string(what) + ": cards missing");
  return {took.count(), tally.counts()};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Row {
  std::string line;
  LineCounts counts;
  double floor = 0;
  double measured = 0;
  double ratio = 0;
};

template <typename Load>
Row medianOf(std::string line, int runs, unsigned baud, Load load) {
  std::vector<double> measured, floors, ratios;
  Run run;
  for (int i = 0; i < runs; ++i) {
    run = load();
    const double floor = velmora::bench::commandLoadFloor(run.counts, baud).seconds();
    measured.push_back(run.seconds);
    floors.push_back(floor);
    ratios.push_back(run.seconds / floor);
    std::fprintf(stderr, "  %s, run %d: %.3f s, floor %.3f s\n", line.c_str(), i + 1, run.seconds, floor);
  }
  return {std::move(line), run.counts, median(floors), median(measured), median(ratios)};
}

std::shared_ptr<ClockDevice> newClock() {
  return std::make_shared<ClockDevice>(kClockId, velsim::clocks::usual_model(kModel));
}

Row pacedLine(const std::vector<std::string>& texts, int runs, const std::string& home) {
  auto clock = newClock();
  const unsigned baud = clock->snapshot().baud;
  LineTally tally;
  velsim::PtyTransport line(tally.counting(velsim::clocks::serial_line_sessions({clock})), baud);
  std::ofstream(home + "ports.ini") << "[Ports]\nCOM1=" << line.path() << "\n";
  SelectCommStyle(PW_STYLE_SERIAL);
  return medianOf("pty paced at " + std::to_string(baud) + " baud", runs, baud, [&] {
    emptyList(*clock);
    const int handle = ConnectClock(1, static_cast<int>(baud), kClockId);
    if (handle <= 0) fail("ConnectClock on the paced line gave " + std::to_string(handle));
    if (!SetClockModel(handle, kModel, 2.1, 1)) fail("SetClockModel failed");
    const Run run = timedLoad(handle, texts, *clock, tally, "paced line");
    DisConnectClock(handle);
    return run;
  });
}

Row loopbackTcp(const std::vector<std::string>& texts, int runs) {
  auto clock = newClock();
  LineTally tally;
  velsim::TcpTransport endpoint(kLanAddress, velsim::clocks::wire::kTcpPort,
                                tally.counting(velsim::clocks::network_sessions(clock)));
  SelectCommStyle(PW_STYLE_TCP);
  Row row = medianOf(std::string("loopback TCP ") + kLanAddress, runs, 0, [&] {
    emptyList(*clock);
    const int socket = OpenClientSocket(kLanAddress, velsim::clocks::wire::kTcpPort);
    if (socket <= 0) fail("OpenClientSocket gave " + std::to_string(GetLastErrCode()));
    if (!CallClock(socket, kClockId)) fail("CallClock over TCP failed");
    if (!SetClockModel(socket, kModel, 2.1, 1)) fail("SetClockModel failed");
    const Run run = timedLoad(socket, texts, *clock, tally, "loopback TCP");
    DisConnectClock(socket);
    return run;
  });
  SelectCommStyle(PW_STYLE_SERIAL);
  return row;
}

void print(const std::vector<Row>& rows, std::size_t n, int runs) {
  std::printf("SetAllowedCard of %zu cards into a clock of model %u, median of %d runs\n", n, kModel, runs);
  std::printf("%-26s %17s %9s %11s %7s %9s %16s\n", "line", "bytes host/clock", "floor s", "measured s", "ratio",
              "cards/s", "10,000 cards s");
  for (const Row& row : rows) {
    const std::string bytes = std::to_string(row.counts.hostBytes()) + "/" + std::to_string(row.counts.clockBytes());
    std::printf("%-26s %17s %9.3f %11.3f %7.3f %9.1f %16.1f\n", row.line.c_str(), bytes.c_str(), row.floor,
                row.measured, row.ratio, static_cast<double>(n) / row.measured,
                row.measured * static_cast<double>(kScaleTo) / static_cast<double>(n));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::string only = argc > 3 ? argv[3] : "";
  velsim::set_notes_enabled(false);
  const auto folder = std::filesystem::temp_directory_path() / ("card_lists_bench_" + std::to_string(::getpid()));
  const auto home = folder.string() + "/";
  std::filesystem::create_directories(home);
  ::setenv("VELMORA_HOME", home.c_str(), 1);
  SetCardStyle(1);  // the cards are given as field texts
  const auto texts = cards(n);
  std::vector<Row> rows;
  if (only != "tcp") rows.push_back(pacedLine(texts, runs, home));
  if (only != "pty") rows.push_back(loopbackTcp(texts, runs));
  print(rows, n, runs);
  std::filesystem::remove_all(home);
  return 0;
}
