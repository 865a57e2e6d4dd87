// Record stream benchmark: ReadAllRecord of 5,000 records from a simulated
// clock of model 547, over a pseudo-terminal paced at the clock's baud rate
// and over loopback TCP, through the exports of libpellowif.so. Each run
// times one read of every record on a fresh connection and takes its floor
// from what crossed the line meanwhile (streamFloor below): on the paced
// line mostly wire time, on TCP the gaps between the host's writes. Prints
// the medians of the runs as a table, with records per second.
//
//   clock_bench [RECORDS [RUNS [pty|tcp]]]   (5000 records, 3 runs, both lines)
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "bench/common/bench_host.h"
#include "bench/common/clock_lines.h"
#include "bench/common/exchange_floor.h"
#include "pellowif/pellowif.h"
#include "sim/clock/attendance_record.h"
#include "sim/clock/clock_device.h"

namespace {

namespace bench = velmora::bench;
using velsim::clocks::ClockDevice;
using namespace std::chrono_literals;

constexpr unsigned kModel = 547;
constexpr int kClockId = 1;
const char* const kLanAddress = "127.0.5.1";
// Before each timed read: the write gap left over from the call has passed.
constexpr auto kBeforeRead = 50ms;
// After it: the simulator has taken the last acknowledgement.
constexpr auto kAfterRead = 200ms;

std::shared_ptr<ClockDevice> clockWith(std::size_t records) {
  auto clock = std::make_shared<ClockDevice>(kClockId, velsim::clocks::usual_model(kModel));
  clock->store(velsim::clocks::generate_records(records, velsim::clocks::usual_model(kModel)));
  return clock;
}

// Every record of the clock unread again.
void rewindRecords(ClockDevice& clock) {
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

// One timed ReadAllRecord on an open, called handle; exits unless it
// brings every record.
bench::Run timedRead(int handle, std::size_t records, bench::LineTally& tally, const char* what) {
  std::this_thread::sleep_for(kBeforeRead);
  tally.reset();
  Taken taken;
  const auto begun = std::chrono::steady_clock::now();
  const int result = ReadAllRecord(handle, &taken, &Taken::take, nullptr);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begun;
  if (result != static_cast<int>(records) || taken.count != result || !taken.inOrder) {
    bench::fail(std::string(what) + ": ReadAllRecord gave " + std::to_string(result) + ", " +
                std::to_string(taken.count) + " records delivered");
  }
  std::this_thread::sleep_for(kAfterRead);
  return {took.count(), tally.counts()};
}

// The host writes once per exchange ("CA9", then an acknowledgement after
// the header and after each block), with no pause of its own before a
// write.
bench::ProtocolFloor streamFloor(const bench::LineCounts& counts, unsigned baud) {
  return bench::exchangeFloor(counts, baud, 0);
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = bench::parseArguments(argc, argv, 5000);
  const std::size_t records = arguments.count;
  const bench::ScratchHome home("clock_bench");
  bench::ClockBench read;
  read.clockId = kClockId;
  read.lanAddress = kLanAddress;
  read.newClock = [&] { return clockWith(records); };
  read.fresh = rewindRecords;
  read.timed = [&](int handle, ClockDevice&, bench::LineTally& tally, const char* what) {
    return timedRead(handle, records, tally, what);
  };
  read.floorOf = streamFloor;
  const auto rows = bench::runLines(read, arguments, home);
  std::printf("ReadAllRecord of %zu records from a clock of model %u, median of %d runs\n", records, kModel,
              arguments.runs);
  bench::printTable(rows, {{"records/s", 10, 0, [&](const bench::Row& row) {
                              return static_cast<double>(records) / row.measured;
                            }}});
  return 0;
}
