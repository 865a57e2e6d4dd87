// Every fault a terminal can show in the middle of a download, on both
// generations and both transports: the download ends within the protocol's
// limits with its documented code, and no record is lost or doubled. What
// was read before a failure is not kept (the file stays as it was); the
// terminal keeps the records and the next download brings each exactly once.
// Each case runs in its own process with its own LAN addresses.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "records_fixture.h"
#include "termlink/termlink.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kEarlier = "earlier line\r\n";
// Old-type terminals send 40 six-byte records per frame: two frames.
constexpr std::size_t kRecords = 45;
constexpr std::size_t kFirstFrame = 40;
// A dripped frame must still fit an old-type read: one frame of three
// records (23 bytes) at a byte per 100 ms.
constexpr std::size_t kDrippedRecords = 3;

struct FaultCase {
  const char* name;
  void (*arm)(velsim::Faults&);
  int newTypeError;  // 0: the download is saved
  int oldTypeError;
  std::size_t records = kRecords;
};

const FaultCase kFaults[] = {
    {"SilenceAfterK", [](velsim::Faults& f) { f.silence_after_records.arm(kFirstFrame); },
     TERMLINK_ERR_RECEIVE_TIMEOUT, TERMLINK_ERR_RECEIVE_TIMEOUT},
    {"HangUpAfterK", [](velsim::Faults& f) { f.hang_up_after_records.arm(kFirstFrame); },
     TERMLINK_ERR_RECEIVE_TIMEOUT, TERMLINK_ERR_RECEIVE_TIMEOUT},
    {"BadCheckByteOnRecordK", [](velsim::Faults& f) { f.garbled_frame_after_records.arm(kFirstFrame); },
     TERMLINK_ERR_NONE, TERMLINK_ERR_NONE},
    {"WrongCheckValueAtTheEnd", [](velsim::Faults& f) { f.wrong_check_values.arm(); }, TERMLINK_ERR_CHECK_DATA,
     TERMLINK_ERR_CHECK_DATA},
    {"RepeatedRecordFrame", [](velsim::Faults& f) { f.repeated_record_frames.arm(); }, TERMLINK_ERR_NONE,
     TERMLINK_ERR_NONE},
    {"GarbageBetweenFrames", [](velsim::Faults& f) { f.garbage_between_frames.arm(); }, TERMLINK_ERR_NONE,
     TERMLINK_ERR_NONE},
    {"CountAboveTheFramesSent", [](velsim::Faults& f) { f.inflated_counts.arm(); }, TERMLINK_ERR_RECEIVE_TIMEOUT,
     TERMLINK_ERR_CHECK_DATA},
    {"DripOfOneBytePer100ms", [](velsim::Faults& f) { f.dripped_data_frames.arm(); }, TERMLINK_ERR_NONE,
     TERMLINK_ERR_NONE, kDrippedRecords},
};

// The slowest a faulty download may take: on a silent serial line a new-type
// reply takes three attempts of two 3-second reads each (an attempt's 5 s
// limit is looked at after each read), about 18 s; old-type reads give up
// after three tries of 3.3 s. Room is left for the sanitizer build.
constexpr auto kLimit = std::chrono::seconds(20);

class DownloadFaultMatrix : public RecordsFixture,
                            public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {
 protected:
  const FaultCase& fault() const { return kFaults[std::get<0>(GetParam())]; }
  const Target& target() const { return kAllTargets[std::get<1>(GetParam())]; }
  int lanHost() const {
    return 100 + 2 * static_cast<int>(std::get<0>(GetParam()) * std::size(kAllTargets) + std::get<1>(GetParam()));
  }

  // The record file holds the earlier line, then each record once.
  void expectEachRecordOnce(std::size_t records) {
    std::istringstream lines(recordFile());
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line + "\n", kEarlier) << "appended to what was there";
    std::set<std::string> seen;
    std::size_t count = 0;
    while (std::getline(lines, line)) {
      ++count;
      EXPECT_TRUE(seen.insert(line).second) << "twice: " << line;
    }
    EXPECT_EQ(count, records);
  }
};

TEST_P(DownloadFaultMatrix, EndsInTimeWithItsCodeAndLosesNothing) {
  const Target t = target();
  const FaultCase& c = fault();
  start(lanHost(), {{"ISOVERFILE", "0"}});
  writeText(home() + "KQREC.TXT", kEarlier);
  store(t, velsim::generate_punches(c.records, 1));
  c.arm(terminal(t).faults());

  const auto begun = Clock::now();
  const int result = call(t, "_DOWNLOADS");
  EXPECT_LT(Clock::now() - begun, kLimit);
  const int error = t.newType ? c.newTypeError : c.oldTypeError;
  EXPECT_EQ(lastError(), error);
  if (error == TERMLINK_ERR_NONE) {
    EXPECT_EQ(result, static_cast<int>(c.records));
    expectEachRecordOnce(c.records);
    return;
  }

  EXPECT_EQ(result, t.newType ? -2 : -1);
  EXPECT_EQ(recordFile(), kEarlier) << "nothing new was kept";
  EXPECT_TRUE(backups(R"(.*\.TXT)").empty());
  const auto state = terminal(t).snapshot();
  EXPECT_EQ(state.records.records.size(), c.records);
  for (const auto& r : state.records.records) EXPECT_FALSE(r.downloaded) << "the terminal counts none as taken";

  terminal(t).faults().clear();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // what the fault still sends
  EXPECT_EQ(call(t, "_DOWNLOADS"), static_cast<int>(c.records)) << "the next download";
  EXPECT_EQ(lastError(), TERMLINK_ERR_NONE);
  expectEachRecordOnce(c.records);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& info) {
  const Target& t = kAllTargets[std::get<1>(info.param)];
  return std::string(kFaults[std::get<0>(info.param)].name) + (t.lan ? "_Lan" : "_Serial") +
         (t.newType ? "NewType" : "OldType");
}

INSTANTIATE_TEST_SUITE_P(AllFaults, DownloadFaultMatrix,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(kFaults)),
                                            ::testing::Range<std::size_t>(0, std::size(kAllTargets))),
                         caseName);

}  // namespace
