// Record stream benchmark: ReadAllRecord of 5,000 records from a simulated
// clock of model 547, over a pseudo-terminal paced at the clock's baud rate
// and over loopback TCP, through the exports of libpellowif.so. Each run
// times one read of every record on a fresh connection and takes its floor
// from what crossed the line meanwhile (stream_floor.h): on the paced line
// mostly wire time, on TCP the gaps between the host's writes. Prints the
// medians of the runs as a table, with records per second.
//
//   clock_bench [RECORDS [RUNS [pty|tcp]]]   (5000 records, 3 runs, both lines)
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

#include "bench/common/line_tally.h"
#include "bench/clock/stream_floor.h"
#include "pellowif/pellowif.h"
#include "sim/clock/attendance_record.h"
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
const char* const kLanAddress = "127.0.5.1";
// Before each timed read: the write gap left over from the call has passed.
constexpr auto kBeforeRead = 50ms;
// After it: the simulator has taken the last acknowledgement.
constexpr auto kAfterRead = 200ms;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "clock_bench: %s\n", what.c_str());
  std::exit(1);
}

std::shared_ptr<ClockDevice> clockWith(std::size_t records) {
  auto clock = std::make_shared<ClockDevice>(kClockId, velsim::clocks::usual_model(kModel));
  clock->store(velsim::clocks::generate_records(records, velsim::clocks::usual_model(kModel)));
  return clock;
}

// Every record of the clock unread again.
void rewind(ClockDevice& clock) {
  clock.update([](velsim::clocks::ClockState& state) { state.records.read_mark = 0; });
}

// Counts the records; each must come in its place.
struct Taken {
  int count = 0;
  bool inOrder = true;

  static BOOL take(void* self, const ClockRecord* record) {
    auto& taken = *static_cast<Taken*>(self);
    ++taken.count;
    if (record->index != taken.count) taken.inOrder = false;
    return 1;
  }
};

struct Run {
  double seconds = 0;
  LineCounts counts;
};

// One timed ReadAllRecord on an open, called handle; exits unless it
// brings every record.
Run timedRead(int handle, std::size_t records, LineTally& tally, const char* what) {
  std::this_thread::sleep_for(kBeforeRead);
  tally.reset();
  Taken taken;
  const auto begun = std::chrono::steady_clock::now();
  const int result = ReadAllRecord(handle, &taken, &Taken::take, nullptr);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begun;
  if (result != static_cast<int>(records) || taken.count != result || !taken.inOrder) {
    fail(std::string(what) + ": ReadAllRecord gave " + std::to_string(result) + ", " + std::to_string(taken.count) +
         " records delivered");
  }
  std::this_thread::sleep_for(kAfterRead);
  return {took.count(), tally.counts()};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Row {
  std::string line;
  LineCounts counts;  // of the last run
  double floor = 0;
  double measured = 0;
  double ratio = 0;
};

// Runs `read` (one timed read on a fresh connection) `runs` times: the
// medians of the measured times, the floors and their ratios. `baud` 0: no
// wire time.
template <typename Read>
Row medianOf(std::string line, int runs, unsigned baud, Read read) {
  std::vector<double> measured;
  std::vector<double> floors;
  std::vector<double> ratios;
  Run run;
  for (int i = 0; i < runs; ++i) {
    run = read();
    const double floor = velmora::bench::recordStreamFloor(run.counts, baud).seconds();
    measured.push_back(run.seconds);
    floors.push_back(floor);
    ratios.push_back(run.seconds / floor);
    std::fprintf(stderr, "  %s, run %d: %.3f s, floor %.3f s\n", line.c_str(), i + 1, run.seconds, floor);
  }
  return {std::move(line), run.counts, median(floors), median(measured), median(ratios)};
}

Row pacedLine(std::size_t records, int runs, const std::string& home) {
  auto clock = clockWith(records);
  const unsigned baud = clock->snapshot().baud;
  LineTally tally;
  velsim::PtyTransport line(tally.counting(velsim::clocks::serial_line_sessions({clock})), baud);
  std::ofstream(home + "ports.ini") << "[Ports]\nCOM1=" << line.path() << "\n";
  SelectCommStyle(PW_STYLE_SERIAL);
  return medianOf("pty paced at " + std::to_string(baud) + " baud", runs, baud, [&] {
    rewind(*clock);
    const int handle = ConnectClock(1, static_cast<int>(baud), kClockId);
    if (handle <= 0) fail("ConnectClock on the paced line gave " + std::to_string(handle));
    const Run run = timedRead(handle, records, tally, "paced line");
    DisConnectClock(handle);
    return run;
  });
}

Row loopbackTcp(std::size_t records, int runs) {
  auto clock = clockWith(records);
  LineTally tally;
  velsim::TcpTransport endpoint(kLanAddress, velsim::clocks::wire::kTcpPort,
                                tally.counting(velsim::clocks::network_sessions(clock)));
  SelectCommStyle(PW_STYLE_TCP);
  Row row = medianOf(std::string("loopback TCP ") + kLanAddress, runs, 0, [&] {
    rewind(*clock);
    const int socket = OpenClientSocket(kLanAddress, velsim::clocks::wire::kTcpPort);
    if (socket <= 0) fail("OpenClientSocket gave " + std::to_string(GetLastErrCode()));
    if (!CallClock(socket, kClockId)) fail("CallClock over TCP failed");
    const Run run = timedRead(socket, records, tally, "loopback TCP");
    DisConnectClock(socket);
    return run;
  });
  SelectCommStyle(PW_STYLE_SERIAL);
  return row;
}

void print(const std::vector<Row>& rows, std::size_t records, int runs) {
  std::printf("ReadAllRecord of %zu records from a clock of model %u, median of %d runs\n", records, kModel, runs);
  std::printf("%-26s %17s %9s %11s %7s %10s\n", "line", "bytes host/clock", "floor s", "measured s", "ratio",
              "records/s");
  for (const Row& row : rows) {
    const std::string bytes = std::to_string(row.counts.hostBytes()) + "/" + std::to_string(row.counts.clockBytes());
    std::printf("%-26s %17s %9.3f %11.3f %7.3f %10.0f\n", row.line.c_str(), bytes.c_str(), row.floor, row.measured,
                row.ratio, static_cast<double>(records) / row.measured);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t records = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 5000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::string only = argc > 3 ? argv[3] : "";
  velsim::set_notes_enabled(false);
  const auto folder = std::filesystem::temp_directory_path() / ("clock_bench_" + std::to_string(::getpid()));
  const auto home = folder.string() + "/";
  std::filesystem::create_directories(home);
  ::setenv("VELMORA_HOME", home.c_str(), 1);
  std::vector<Row> rows;
  if (only != "tcp") rows.push_back(pacedLine(records, runs, home));
  if (only != "pty") rows.push_back(loopbackTcp(records, runs));
  print(rows, records, runs);
  std::filesystem::remove_all(home);
  return 0;
}
