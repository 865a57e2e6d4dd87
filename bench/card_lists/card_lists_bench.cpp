// Card list benchmark: SetAllowedCard of N cards into a simulated clock of
// model 547, over a pseudo-terminal paced at the clock's baud rate and over
// loopback TCP, through the exports of libpellowif.so. Each run loads every
// card into an emptied list on a fresh connection and takes its floor from
// what crossed the line meanwhile (loadFloor below): on the paced line
// mostly wire time, on TCP the pauses between the host's writes. Prints the
// medians of the runs, with the time 10,000 cards would take at that pace.
//
//   card_lists_bench [CARDS [RUNS [pty|tcp]]]   (1000 cards, 3 runs, both lines)
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/bench_host.h"
#include "bench/common/clock_lines.h"
#include "bench/common/exchange_floor.h"
#include "pellowif/pellowif.h"
#include "pellowif/wire.h"
#include "sim/clock/card_field.h"
#include "sim/clock/clock_device.h"

namespace {

namespace bench = velmora::bench;
using velsim::clocks::ClockDevice;
using namespace std::chrono_literals;

constexpr unsigned kModel = 547;
constexpr int kClockId = 1;
const char* const kLanAddress = "127.0.13.1";
constexpr std::size_t kScaleTo = 10000;
constexpr auto kBeforeLoad = 50ms;  // the write gap left over from the set-up has passed
constexpr auto kAfterLoad = 100ms;  // the simulator has answered the last card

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

// Tells the library the clock's model, then times loading every card.
bench::Run timedLoad(int handle, const std::vector<std::string>& texts, ClockDevice& clock, bench::LineTally& tally,
                     const char* what) {
  if (!SetClockModel(handle, kModel, 2.1, 1)) bench::fail("SetClockModel failed");
  std::this_thread::sleep_for(kBeforeLoad);
  tally.reset();
  const auto begun = std::chrono::steady_clock::now();
  for (const auto& card : texts) {
    if (!SetAllowedCard(handle, card.c_str(), nullptr, "")) {
      bench::fail(std::string(what) + ": SetAllowedCard failed for " + card);
    }
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begun;
  std::this_thread::sleep_for(kAfterLoad);
  if (clock.snapshot().card_lists.allowed.entries.size() != texts.size()) bench::fail(std::string(what) + ": cards missing");
  return {took.count(), tally.counts()};
}

// Each command waits the 2 ms pause before commands not starting with "E",
// then its frame and the clock's answer cross the line; the next write comes
// no sooner than the 25 ms minimum gap after the one before it.
bench::ProtocolFloor loadFloor(const bench::LineCounts& counts, unsigned baud) {
  return bench::exchangeFloor(counts, baud, pellowif::wire::kCommandPauseMs);
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = bench::parseArguments(argc, argv, 1000);
  const std::size_t n = arguments.count;
  const bench::ScratchHome home("card_lists_bench");
  SetCardStyle(1);  // the cards are given as field texts
  const auto texts = cards(n);
  bench::ClockBench load;
  load.clockId = kClockId;
  load.lanAddress = kLanAddress;
  load.newClock = [] { return std::make_shared<ClockDevice>(kClockId, velsim::clocks::usual_model(kModel)); };
  load.fresh = emptyList;
  load.timed = [&](int handle, ClockDevice& clock, bench::LineTally& tally, const char* what) {
    return timedLoad(handle, texts, clock, tally, what);
  };
  load.floorOf = loadFloor;
  const auto rows = bench::runLines(load, arguments, home);
  std::printf("SetAllowedCard of %zu cards into a clock of model %u, median of %d runs\n", n, kModel, arguments.runs);
  const double cardCount = static_cast<double>(n);
  bench::printTable(rows, {{"cards/s", 9, 1, [&](const bench::Row& row) { return cardCount / row.measured; }},
                           {"10,000 cards s", 16, 1, [&](const bench::Row& row) {
                              return row.measured * static_cast<double>(kScaleTo) / cardCount;
                            }}});
  return 0;
}
