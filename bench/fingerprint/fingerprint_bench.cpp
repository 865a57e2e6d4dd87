// Fingerprint log benchmark: one ZX47V terminal (machine 1) on 127.0.20.1
// holding RECORDS general log records, read by the control over libzxnet.so
// as an installation does: SetIPAddress, OpenCommPort (connect, the fixed
// 500 ms pause, login), then ReadAllGLogData (the counter, then the records
// in 1,024-byte blocks). The timed part is OpenCommPort and ReadAllGLogData;
// every record is checked afterwards through GetAllGLogData.
//
// The floor of a run is its fixed pauses plus the time a bare blocking TCP
// client takes to send the very packets of that run, recorded where the
// terminal took them, and read each answer in full: connect, login, counter
// and blocks with nothing in between. Prints the medians of the runs.
//
//   fingerprint_bench [RECORDS [RUNS]]   (10000 records, 3 runs)
#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "bench/common/bench_host.h"
#include "bench/common/line_tally.h"
#include "bench/common/timed_runs.h"
#include "controls/zx47/process_links.h"
#include "controls/zx47/zx47v_control.h"
#include "platform/clock.h"
#include "platform/link/link.h"
#include "sim/core/tcp_transport.h"
#include "sim/fingerprint/fingerprint_device.h"
#include "sim/fingerprint/fingerprint_line.h"
#include "sim/fingerprint/records.h"

namespace {

namespace bench = velmora::bench;
namespace fp = velsim::fingerprint;
namespace zx47 = velmora::controls::zx47;

constexpr const char* kAddress = "127.0.20.1";
constexpr std::uint8_t kMachine = 1;
constexpr int kDeviceKind = 101;
// The control's pause between connecting and logging in: the only fixed
// pause inside the timed part.
constexpr double kLoginPauseSeconds = 0.500;
constexpr int kBareReplyWaitMs = 8000;
constexpr double kGoalRatio = 1.10;

// What the host sent and the terminal answered, as the terminal's session
// saw them, in order.
struct Step {
  velsim::Bytes sent;
  velsim::Bytes answer;
};

class Recorder {
 public:
  velsim::LineProtocolFactory recording(velsim::LineProtocolFactory sessions) {
    return [this, sessions = std::move(sessions)](
               const velsim::LineContext& context) -> std::unique_ptr<velsim::LineProtocol> {
      auto inner = sessions(context);
      if (!inner) return nullptr;
      return std::make_unique<Session>(std::move(inner), *this);
    };
  }
  void reset() {
    std::lock_guard lock(mutex_);
    steps_.clear();
  }
  std::vector<Step> steps() const {
    std::lock_guard lock(mutex_);
    return steps_;
  }

 private:
  class Session : public velsim::LineProtocol {
   public:
    Session(std::unique_ptr<velsim::LineProtocol> inner, Recorder& recorder)
        : inner_(std::move(inner)), recorder_(recorder) {}
    velsim::LineOutput answer(velsim::ByteView input) override {
      auto out = inner_->answer(input);
      std::lock_guard lock(recorder_.mutex_);
      recorder_.steps_.push_back({velsim::Bytes(input.begin(), input.end()), out.joined()});
      return out;
    }

   private:
    std::unique_ptr<velsim::LineProtocol> inner_;
    Recorder& recorder_;
  };

  mutable std::mutex mutex_;
  std::vector<Step> steps_;
};

double secondsSince(std::chrono::steady_clock::time_point begun) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
}

// The control's part: open, read every record; the records are checked
// afterwards, outside the timing.
double controlRun(const std::vector<fp::GeneralRecord>& expected) {
  zx47::ZX47VCtrl control(zx47::processLinks());
  control.SetIPAddress(kAddress, fp::kDefaultPort, 0);
  const auto begun = std::chrono::steady_clock::now();
  if (!control.OpenCommPort(kMachine)) bench::fail("OpenCommPort on " + std::string(kAddress) + " failed");
  if (!control.ReadAllGLogData(kMachine)) {
    std::int32_t error = 0;
    control.GetLastError(error);
    bench::fail("ReadAllGLogData failed with error " + std::to_string(error));
  }
  const double took = secondsSince(begun);

  std::size_t read = 0;
  std::int32_t terminal, number, machine, mode, year, month, day, hour, minute;
  while (control.GetAllGLogData(kMachine, terminal, number, machine, mode, year, month, day, hour, minute)) {
    if (read >= expected.size()) bench::fail("more records than the terminal holds");
    const auto& r = expected[read];
    if (number != r.enrol_number || machine != r.enrol_machine || mode != r.verify_mode || year != r.time.year ||
        month != r.time.month || day != r.time.day || hour != r.time.hour || minute != r.time.minute) {
      bench::fail("record " + std::to_string(read + 1) + " differs from the terminal's");
    }
    ++read;
  }
  if (read != expected.size()) {
    bench::fail("read " + std::to_string(read) + " of " + std::to_string(expected.size()) + " records");
  }
  control.CloseCommPort();
  return took;
}

// The same packets from a bare client: connect, then each step's bytes
// written and its whole answer read before the next.
double bareRun(const std::vector<Step>& steps) {
  in_addr address {};
  ::inet_pton(AF_INET, kAddress, &address);
  const auto begun = std::chrono::steady_clock::now();
  auto link = velmora::link::connectTcpLink(address, fp::kDefaultPort, kBareReplyWaitMs);
  if (!link) bench::fail("the bare client cannot connect");
  for (const Step& step : steps) {
    if (!link->write(step.sent)) bench::fail("the bare client cannot write");
    std::size_t got = 0;
    const velmora::platform::Deadline deadline(kBareReplyWaitMs);
    while (got < step.answer.size()) {
      const auto result = link->read(step.answer.size() - got, deadline);
      if (result.status != velmora::link::ReadStatus::Data) bench::fail("the bare client missed an answer");
      got += result.bytes.size();
    }
  }
  const double took = secondsSince(begun);
  link->close();
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = bench::parseArguments(argc, argv, 10000);
  const std::size_t records = arguments.count;
  const bench::ScratchHome home("fingerprint_bench");

  const auto profile = fp::zx47v_by_kind(kDeviceKind);
  auto device = std::make_shared<fp::FingerprintDevice>(kMachine, *profile);
  const auto expected = fp::generate_general(records, kMachine);
  device->modify([&](fp::DeviceState& state) { state.general = expected; });

  bench::LineTally tally;
  Recorder recorder;
  velsim::TcpTransport endpoint(kAddress, fp::kDefaultPort,
                                recorder.recording(tally.counting(fp::endpoint_sessions(device, nullptr))));

  std::vector<double> measured, floors, ratios, bare;
  bench::LineCounts counts;
  for (int i = 0; i < arguments.runs; ++i) {
    tally.reset();
    recorder.reset();
    const double took = controlRun(expected);
    counts = tally.counts();
    const auto steps = recorder.steps();
    const double bareSeconds = bareRun(steps);
    const double floor = kLoginPauseSeconds + bareSeconds;
    measured.push_back(took);
    floors.push_back(floor);
    ratios.push_back(took / floor);
    bare.push_back(bareSeconds);
    std::fprintf(stderr, "  run %d: %.3f s, floor %.3f s (bare client %.3f s)\n", i + 1, took, floor, bareSeconds);
  }
  const bench::Row row {std::string("loopback TCP ") + kAddress, counts, bench::median(floors), bench::median(measured),
                        bench::median(ratios)};
  const double bareMedian = bench::median(bare);

  std::printf("OpenCommPort and ReadAllGLogData of %zu general records through libzxnet.so, median of %d runs\n",
              records, arguments.runs);
  std::printf("floor: the %.0f ms login pause plus the same packets from a bare blocking TCP client\n",
              kLoginPauseSeconds * 1000);
  bench::printTable({row}, {{"bare s", 8, 3, [&](const bench::Row&) { return bareMedian; }}});
  std::printf("goal: ratio <= %.2f, %s\n", kGoalRatio, row.ratio <= kGoalRatio ? "met" : "NOT met");
  return 0;
}
