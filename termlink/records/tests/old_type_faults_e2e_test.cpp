// Old-type downloads from terminals that misbehave: a frame asked for again,
// a count frame that does not come or is not one, a count that differs from
// what arrives, frames repeated without end, frames without data. Whatever
// fails leaves the record file as it was and the terminal with its records.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "records_fixture.h"
#include "termlink/termlink.h"

namespace {

class OldTypeDownloadFaults : public RecordsFixture {};

constexpr const char* kEarlier = "earlier line\r\n";

TEST_F(OldTypeDownloadFaults, AFrameAskedForAgainLeavesNoCodeBehind) {
  start(52);
  for (const Target t : {Target{false, false}, Target{true, false}}) {
    SCOPED_TRACE(t.name());
    store(t, threePunches());
    terminal(t).faults().garbled_frame_after_records.arm(0);
    EXPECT_EQ(call(t, "_DOWNLOAD"), TERMLINK_OK);
    EXPECT_EQ(lastError(), TERMLINK_ERR_NONE);
    EXPECT_FALSE(terminal(t).faults().garbled_frame_after_records.armed()) << "the fault fired";
    const std::string lines = recordFile();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3);
    EXPECT_EQ(storedCountSettling(t, 0), 0u) << "told to clear";
  }
}

struct FailureCase {
  const char* what;
  std::function<void(velsim::Faults&)> arm;
  int error;
};

TEST_F(OldTypeDownloadFaults, FailuresKeepTheFileAndTheTerminalsRecords) {
  start(54);
  const FailureCase cases[] = {
      {"count frame missing", [](velsim::Faults& f) { f.missing_count_frames.arm(); }, TERMLINK_ERR_RECEIVE_TIMEOUT},
      {"garbage for the count", [](velsim::Faults& f) { f.garbled_count_frames.arm(); },
       TERMLINK_ERR_RECEIVE_TIMEOUT},
      {"more announced than sent", [](velsim::Faults& f) { f.inflated_counts.arm(); }, TERMLINK_ERR_CHECK_DATA},
      {"a frame repeated without end", [](velsim::Faults& f) { f.repeated_record_frames.arm(50); },
       TERMLINK_ERR_RECEIVE_TIMEOUT},
      {"a frame without data", [](velsim::Faults& f) { f.empty_data_frames.arm(50); },
       TERMLINK_ERR_RECEIVE_TIMEOUT},
  };
  for (const Target t : {Target{false, false}, Target{true, false}}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(t.name() + ": " + c.what);
      clearBackups();
      writeText(home() + "KQREC.TXT", kEarlier);
      terminal(t).update([](velsim::TerminalState& s) { s.records.clear(); });
      store(t, threePunches());
      c.arm(terminal(t).faults());
      EXPECT_EQ(call(t, "_DOWNLOADS"), -1);
      EXPECT_EQ(lastError(), c.error);
      EXPECT_EQ(recordFile(), kEarlier);
      EXPECT_TRUE(backups().empty());
      EXPECT_EQ(storedCount(t), 3u);
      terminal(t).faults().clear();
      // The terminal may still be sending what the fault made it send.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  }
}

// A terminal that drips a frame one byte every 100 ms restarts the quiet
// timer with every byte; the read still ends at its overall limit (a frame of
// 245 bytes would take 25 s to arrive).
TEST_F(OldTypeDownloadFaults, ADripOfBytesEndsEachReadAtItsLimit) {
  start(0);
  const Target t{false, false};
  writeText(home() + "KQREC.TXT", kEarlier);
  store(t, velsim::generate_punches(42, 2));
  terminal(t).faults().dripped_data_frames.arm(10);
  const auto begun = std::chrono::steady_clock::now();
  EXPECT_EQ(call(t, "_DOWNLOADS"), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(13));
  EXPECT_EQ(lastError(), TERMLINK_ERR_RECEIVE_TIMEOUT);
  EXPECT_EQ(recordFile(), kEarlier);
  EXPECT_EQ(storedCount(t), 42u);
}

}  // namespace
