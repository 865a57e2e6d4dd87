// ZX30P log benchmark: one DeviceKind-3 terminal (machine 1) holding RECORDS
// general log records on a pseudo-terminal paced at 115,200 baud, entered
// as COM1 in a scratch home's ports.ini. The control is created by ProgID
// from libzx30ocx.so, registered in a registry store of the benchmark's
// own, and opened with OpenCommPort(3) on COM1 through libzx30ser.so; the
// timed part is ReadAllGLogData (the counter, then the records in
// 1,000-byte blocks). Every record is checked afterwards through
// GetAllGLogData, outside the timing.
//
// The floor of a run is every byte of its packets and replies at the
// line's rate: reading all records has no fixed pause. Prints the medians
// of the runs.
//
//   zx30_bench [RECORDS [RUNS]]   (5000 records, 3 runs)
#include <sys/mman.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "automation/object_creation.h"
#include "automation/server_registration.h"
#include "automation/tests/temp_store.h"
#include "bench/common/bench_host.h"
#include "bench/common/line_tally.h"
#include "bench/common/timed_runs.h"
#include "controls/zx30/process_lock.h"
#include "controls/zx30/zx30p.h"
#include "sim/core/pty_transport.h"
#include "sim/fingerprint/fingerprint_line.h"
#include "sim/fingerprint/zx30p_device.h"
#include "sim/fingerprint/zx30p_records.h"

namespace {

namespace bench = velmora::bench;
namespace fp = velsim::fingerprint;
namespace zx = velmora::controls::zx30;
using velmora::automation::createObjectAs;
using velmora::automation::resolveClassText;

constexpr unsigned kBaud = 115200;
constexpr std::uint8_t kMachine = 1;
constexpr std::int32_t kDeviceKind = 3;
constexpr std::int32_t kComPort = 1;
constexpr double kGoalRatio = 1.10;

double secondsSince(std::chrono::steady_clock::time_point begun) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
}

std::int32_t lastError(zx::DZX30P& control) {
  std::int32_t error = -1;
  control.GetLastError(error);
  return error;
}

// Every cached record against the terminal's, in order.
void checkRecords(zx::DZX30P& control, const std::vector<fp::zx30p::GeneralRecord>& expected) {
  std::size_t read = 0;
  std::int32_t number, verify, inOut, year, month, day, hour, minute;
  while (control.GetAllGLogData(kMachine, &number, &verify, &inOut, &year, &month, &day, &hour, &minute)) {
    if (read >= expected.size()) bench::fail("more records than the terminal holds");
    const auto& r = expected[read];
    if (number != static_cast<std::int32_t>(r.number) || verify != r.verify_mode || inOut != r.inout_mode ||
        year != r.time.year || month != r.time.month || day != r.time.day || hour != r.time.hour ||
        minute != r.time.minute) {
      bench::fail("record " + std::to_string(read + 1) + " differs from the terminal's");
    }
    ++read;
  }
  if (read != expected.size()) {
    bench::fail("read " + std::to_string(read) + " of " + std::to_string(expected.size()) + " records");
  }
}

// One run on a fresh opening of COM1: the tally counts from the start of
// the timed read.
bench::Run timedRead(zx::DZX30P& control, bench::LineTally& tally,
                     const std::vector<fp::zx30p::GeneralRecord>& expected) {
  control.setCommPort(kComPort);
  if (!control.OpenCommPort(kDeviceKind)) {
    bench::fail("OpenCommPort on COM1 failed with error " + std::to_string(lastError(control)));
  }
  tally.reset();
  const auto begun = std::chrono::steady_clock::now();
  if (!control.ReadAllGLogData(kMachine)) {
    bench::fail("ReadAllGLogData failed with error " + std::to_string(lastError(control)));
  }
  const double took = secondsSince(begun);
  bench::Run run {took, tally.counts()};
  checkRecords(control, expected);
  control.CloseCommPort();
  return run;
}

bench::ProtocolFloor wireFloor(const bench::LineCounts& counts, unsigned baud) {
  bench::ProtocolFloor floor(baud);
  floor.wire(counts.hostBytes() + counts.clockBytes());
  return floor;
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = bench::parseArguments(argc, argv, 5000);
  const std::size_t records = arguments.count;
  const bench::ScratchHome home("zx30_bench");
  // The lock file and the instance counter of the benchmark's own.
  ::setenv("VELMORA_LOCK_DIR", home.path().c_str(), 1);
  const std::string counter = zx::instanceCounterName();

  TempStore store;
  if (runVelreg(store, ZX30OCX_PATH) != 0) bench::fail("cannot register libzx30ocx.so");
  const auto classId = resolveClassText(store.store().read(), zx::kZx30pProgId);
  if (!classId) bench::fail("the ZX30P control is not registered");

  auto device = std::make_shared<fp::Zx30pDevice>(kMachine, kDeviceKind);
  const auto expected = fp::zx30p::generate_general(records);
  device->modify([&](fp::Zx30pState& state) { state.general = expected; });

  bench::LineTally tally;
  velsim::PtyTransport line(tally.counting(fp::line_sessions(std::vector {device}, nullptr)), kBaud);
  std::ofstream(home.path() + "ports.ini") << "[Ports]\nCOM" << kComPort << "=" << line.path() << "\n";

  bench::Row row;
  {
    const auto control = createObjectAs<zx::DZX30P>(store.store(), *classId);
    row = bench::medianOf("pty paced at " + std::to_string(kBaud) + " baud", arguments.runs, kBaud, wireFloor,
                          [&] { return timedRead(*control, tally, expected); });
  }
  ::shm_unlink(counter.c_str());

  std::printf("ReadAllGLogData of %zu DeviceKind-3 general records through libzx30ser.so, median of %d runs\n",
              records, arguments.runs);
  std::printf("floor: every byte of the packets and replies at %u baud\n", kBaud);
  bench::printTable({row}, {{"records/s", 10, 0, [&](const bench::Row& r) { return records / r.measured; }}});
  std::printf("goal: ratio <= %.2f, %s\n", kGoalRatio, row.ratio <= kGoalRatio ? "met" : "NOT met");
  return 0;
}
