// Download benchmark: 2,000 records from a new-type and from an old-type
// simulated terminal, over a pseudo-terminal paced at 57600 baud and over
// loopback TCP. On the paced line it prints the measured time divided by the
// protocol floor (protocol_floor.h) and, for new-type terminals, the median
// time from one record to the next against the wire time of a record frame
// and its acknowledgement; on TCP, records per second.
//
//   download_bench [RECORDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/download/protocol_floor.h"
#include "platform/clock.h"
#include "sim/card/card_terminal.h"
#include "sim/core/diagnostics.h"
#include "sim/card/old_type_records.h"
#include "sim/card/pty_line.h"
#include "sim/card/punches.h"
#include "sim/card/tcp_endpoint.h"
#include "termlink/hooks.h"
#include "termlink/library_state.h"
#include "termlink/records/downloads.h"

namespace {

using velsim::Generation;
namespace records = termlink::records;

constexpr unsigned kBaud = 57600;
constexpr std::size_t kRecordAndAcknowledgement = 22 + 9;  // bytes
constexpr int kCardLength = 6;
const char* const kLanAddress = "127.0.9.1";

std::shared_ptr<velsim::CardTerminal> terminalWith(Generation generation, std::size_t count) {
  auto terminal = std::make_shared<velsim::CardTerminal>(generation, 1);
  terminal->update([](velsim::TerminalState& s) { s.records.old_card_length = kCardLength; });
  velsim::store_punches(*terminal, velsim::generate_punches(count, 1));
  return terminal;
}

// Times between progress steps: one step per record of a new-type download.
struct StepTimes {
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  std::vector<double> milliseconds;

  static void step(void* self, int, const char*) {
    auto& times = *static_cast<StepTimes*>(self);
    const auto now = Clock::now();
    times.milliseconds.push_back(std::chrono::duration<double, std::milli>(now - times.last).count());
    times.last = now;
  }
  // Leaves out the first step, which follows the start and count frames.
  double median() {
    if (milliseconds.size() < 2) return 0;
    std::sort(milliseconds.begin() + 1, milliseconds.end());
    return milliseconds[1 + (milliseconds.size() - 1) / 2];
  }
};

// Seconds for one _DOWNLOADS-style download; exits when it does not bring
// every record.
double timedDownload(const termlink::Endpoint& endpoint, std::size_t count, const char* what) {
  const auto begun = velmora::platform::tickMs();
  const int result = records::runDownload(endpoint, records::DownloadExport::Count, 1);
  const double seconds = static_cast<double>(velmora::platform::tickMs() - begun) / 1000.0;
  if (result != static_cast<int>(count)) {
    std::fprintf(stderr, "%s: download gave %d (last error %d)\n", what, result, termlink::lib().lastError);
    std::exit(1);
  }
  return seconds;
}

void pacedLine(Generation generation, std::size_t count, const std::string& home) {
  velsim::PtyLine line({terminalWith(generation, count)}, kBaud);
  std::ofstream(home + "ports.ini") << "[Ports]\nCOM1=" << line.path() << "\n";
  const bool newType = generation == Generation::NewType;
  const char* what = newType ? "new-type" : "old-type";
  StepTimes steps;
  termlink::hooks::setProgress(nullptr, &StepTimes::step, nullptr, &steps);
  const double measured = timedDownload(termlink::Endpoint::serial(1, 1), count, what);
  termlink::hooks::setProgress(nullptr, nullptr, nullptr, nullptr);
  const auto floor = newType ? velmora::bench::newTypeDownloadFloor(count, kBaud)
                             : velmora::bench::oldTypeDownloadFloor(count, velsim::old_type_record_size(kCardLength),
                                                                    velsim::kOldFrameDataLimit /
                                                                        velsim::old_type_record_size(kCardLength),
                                                                    kBaud);
  std::printf("%s, pty paced at %u baud: %zu records in %.3f s; protocol floor %.3f s; ratio %.3f\n", what, kBaud,
              count, measured, floor.seconds(), measured / floor.seconds());
  if (newType) {
    const double wire = kRecordAndAcknowledgement * 10.0 * 1000.0 / kBaud;
    const double median = steps.median();
    std::printf("  median record to record %.3f ms; record frame and acknowledgement on the wire %.3f ms; ratio %.3f\n",
                median, wire, median / wire);
  }
}

void loopbackTcp(Generation generation, std::size_t count) {
  velsim::TcpEndpoint endpoint(kLanAddress, terminalWith(generation, count));
  const char* what = generation == Generation::NewType ? "new-type" : "old-type";
  const double measured = timedDownload(termlink::Endpoint::network(kLanAddress), count, what);
  std::printf("%s, loopback TCP: %zu records in %.3f s; %.0f records/s\n", what, count, measured, count / measured);
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 2000;
  velsim::set_notes_enabled(false);
  const auto home = (std::filesystem::temp_directory_path() / ("download_bench_" + std::to_string(::getpid()))).string() + "/";
  std::filesystem::create_directories(home);
  ::setenv("VELMORA_HOME", home.c_str(), 1);
  // CARDLEN 6, old-type terminals keep their records (ISDELERECORD 0).
  std::ofstream(home + "KQDLL.INI") << "[PARAM]\nDLLVERSION=3.0-20070418\nCARDLEN=6\nIPNOTYPE=1\nISOVERFILE=1\n"
                                       "ISDELERECORD=0\nKQTXTPATH=" << home << "\nFORMAT=0\n";
  termlink::loadLibrary();
  for (const auto generation : {Generation::NewType, Generation::OldType}) pacedLine(generation, count, home);
  for (const auto generation : {Generation::NewType, Generation::OldType}) loopbackTcp(generation, count);
  std::filesystem::remove_all(home);
  return 0;
}
