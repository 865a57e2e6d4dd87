// Panel line benchmark: 32 panels (addresses 1-32, the last of the older
// generation) on one pseudo-terminal paced at 9600 baud, driven through the
// exports of libacpanel.so. A run polls every panel, then reads panel 1's
// transaction records with req_trans1 (each read acknowledged by the
// library) until the panel answers that none is left, and checks that every
// record came once and in order. The floor of a run is what crossed the
// line (bytes at 9600 baud, 10 bits a byte) plus the simulator's fixed
// turnaround per answered exchange. Beside the measured time stands the
// time the same run would take if every reply were ended by 100 ms of
// silence after its last byte; that column is computed from the floor, not
// measured. Prints the medians of the runs.
//
//   panel_bench [RECORDS [RUNS]]   (1000 transaction records, 3 runs)
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "acpanel/acpanel.h"
#include "bench/common/bench_host.h"
#include "bench/common/line_tally.h"
#include "bench/common/timed_runs.h"
#include "bench/common/turnaround_floor.h"
#include "sim/core/pty_transport.h"
#include "sim/panel/panel_device.h"
#include "sim/panel/panel_line.h"
#include "sim/panel/records.h"

namespace {

namespace bench = velmora::bench;
namespace panels = velsim::panels;

constexpr unsigned kBaud = 9600;
constexpr unsigned kPanels = 32;
constexpr unsigned kOlderPanel = 32;
constexpr unsigned kRecordPanel = 1;
constexpr auto kTurnaround = panels::kDefaultTurnaround;
// The reply rule this run is set beside: a reply ends after 100 ms without
// a byte, and a panel that never answers costs the 200 ms first-byte wait.
constexpr double kSilenceSeconds = 0.100;
constexpr double kNoReplySeconds = 0.200;
const char* const kPort = "001";

// The caller buffer of one call: port, address, 34 characters of result.
class CallerBuffer {
 public:
  explicit CallerBuffer(unsigned address) {
    std::snprintf(text_, sizeof text_, "%s%03u", kPort, address);
    std::memset(text_ + 6, ' ', 34);
  }
  char* get() { return text_; }
  std::string result() const { return std::string(text_ + 6, 34); }

 private:
  char text_[41] = {};
};

std::string codeText(int code) {
  const int low = code & 0xFFFF;
  return low >= 0x20 && low < 0x7F ? std::string(1, static_cast<char>(low)) : std::to_string(low);
}

// Enough generated records for `transactions` transactions: a newer panel
// keeps every fifth generated record as an event, which the single read
// passes over.
std::size_t recordsFor(std::size_t transactions) {
  return transactions == 0 ? 0 : transactions + (transactions - 1) / 4;
}

// What identifies a transaction in req_trans1's result: "D9", site, card
// and the packed date and time as hex (every generated record has its own
// time).
std::string identity(const panels::Record& record) {
  char head[16];
  std::snprintf(head, sizeof head, "D9%03u%05u", record.site, record.card);
  std::string out = head;
  for (const auto byte : panels::packed_time(record.when)) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", byte);
    out += hex;
  }
  return out;
}

std::vector<std::string> transactionsOf(const panels::PanelDevice& panel) {
  std::vector<std::string> out;
  for (const auto& record : panel.snapshot().records) {
    if (record.kind == panels::Record::Kind::Transaction) out.push_back(identity(record));
  }
  return out;
}

// Every record unread again.
void rewind(panels::PanelDevice& panel) {
  panel.modify([](panels::PanelState& state) {
    state.read_pointer = 0;
    state.awaited = panels::AwaitedAck::None;
  });
}

void pollAll() {
  for (unsigned address = 1; address <= kPanels; ++address) {
    CallerBuffer buffer(address);
    const int code = polling(buffer.get());
    if (code != ACP_SUCCESS || buffer.result().rfind("FF", 0) != 0) {
      bench::fail("polling panel " + std::to_string(address) + " gave " + codeText(code));
    }
  }
}

// Reads until "FC"; exits unless the records are `expected`, each once and in order.
void readAll(const std::vector<std::string>& expected) {
  std::size_t read = 0;
  for (;;) {
    CallerBuffer buffer(kRecordPanel);
    const int code = req_trans1(buffer.get());
    const std::string result = buffer.result();
    if (code != ACP_SUCCESS) {
      bench::fail("req_trans1 gave " + codeText(code) + " after " + std::to_string(read) + " records");
    }
    if (result.rfind("FC", 0) == 0) break;
    if (read >= expected.size()) bench::fail("more records than the panel holds: " + result);
    if (result.compare(0, expected[read].size(), expected[read]) != 0) {
      bench::fail("record " + std::to_string(read + 1) + " is " + result + ", expected " + expected[read]);
    }
    ++read;
  }
  if (read != expected.size()) {
    bench::fail("read " + std::to_string(read) + " of " + std::to_string(expected.size()) + " records");
  }
}

bench::Run timedRun(const std::vector<std::string>& expected, bench::LineTally& tally) {
  tally.reset();
  const auto begun = std::chrono::steady_clock::now();
  pollAll();
  readAll(expected);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begun;
  return {took.count(), tally.counts()};
}

bench::ProtocolFloor wireFloor(const bench::LineCounts& counts, unsigned baud) {
  return bench::turnaroundFloor(counts, baud, kTurnaround);
}

double silenceRule(const bench::Row& row) {
  return row.floor + kSilenceSeconds * static_cast<double>(bench::answeredExchanges(row.counts)) +
         kNoReplySeconds * static_cast<double>(bench::unansweredExchanges(row.counts));
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = bench::parseArguments(argc, argv, 1000);
  const std::size_t records = arguments.count;
  const bench::ScratchHome home("panel_bench");

  std::vector<std::shared_ptr<panels::PanelDevice>> line;
  for (unsigned address = 1; address <= kPanels; ++address) {
    const auto generation = address == kOlderPanel ? panels::Generation::Older : panels::Generation::Newer;
    line.push_back(std::make_shared<panels::PanelDevice>(generation, address));
  }
  auto& recordPanel = *line[kRecordPanel - 1];
  recordPanel.fill(recordsFor(records));
  const auto expected = transactionsOf(recordPanel);
  if (expected.size() != records) bench::fail("the panel holds " + std::to_string(expected.size()) + " transactions");

  bench::LineTally tally;
  velsim::PtyTransport pty(tally.counting(panels::panel_line_sessions(line, nullptr, kTurnaround)), kBaud);
  std::ofstream(home.path() + "ports.ini") << "[Ports]\nCOM1=" << pty.path() << "\n";
  CallerBuffer port(0);
  if (com_set(port.get()) != ACP_OPENED) bench::fail("com_set on the paced line failed");

  const auto row = bench::medianOf("pty paced at " + std::to_string(kBaud) + " baud", arguments.runs, kBaud, wireFloor,
                                   [&] {
                                     rewind(recordPanel);
                                     return timedRun(expected, tally);
                                   });
  closecomm(port.get());

  std::printf("polling %u panels, then req_trans1 of %zu transaction records with acknowledgements, median of %d runs\n",
              kPanels, records, arguments.runs);
  std::printf("floor: the bytes at %u baud plus the simulator's %lld ms turnaround per answered exchange (%zu)\n", kBaud,
              static_cast<long long>(kTurnaround.count()), bench::answeredExchanges(row.counts));
  bench::printTable({row}, {{"100ms rule s", 13, 3, silenceRule},
                            {"its ratio", 10, 3, [](const bench::Row& r) { return silenceRule(r) / r.floor; }}});
  std::printf("\"100ms rule\" is computed, not measured: the floor plus 100 ms of silence after each reply\n"
              "(plus 200 ms for each exchange left unanswered), as when a reply ends only by silence.\n");
  return 0;
}
