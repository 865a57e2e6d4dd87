// Downloads that run into the protocol's time limits or a full disk. These
// tests wait for real time-outs, so they are few and kept together.
#include <gtest/gtest.h>

#include <chrono>

#include "records_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

class RecordTimeoutTest : public RecordsFixture {};

std::chrono::milliseconds since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

TEST_F(RecordTimeoutTest, TerminalFallingSilentOrDroppingTheConnectionOnTheLan) {
  start(60);
  for (const Target t : {Target{true, true}, Target{true, false}}) {
    for (const bool hangUp : {false, true}) {
      SCOPED_TRACE(t.name() + (hangUp ? " drops the connection" : " falls silent"));
      store(t, threePunches());
      (hangUp ? terminal(t).faults().hang_up_after_records : terminal(t).faults().silence_after_records).arm(0);
      const auto begun = Clock::now();
      EXPECT_EQ(call(t, "_DOWNLOADS"), t.newType ? -2 : -1);
      EXPECT_EQ(lastError(), -7);
      // Three tries of about a second each (reads that find nothing, or
      // retransmission requests that the closed connection refuses).
      EXPECT_LT(since(begun), std::chrono::milliseconds(5000));
      EXPECT_EQ(storedCount(t), 3u);
      terminal(t).update([](velsim::TerminalState& s) { s.records.clear(); });
    }
  }
  EXPECT_FALSE(std::filesystem::exists(home() + "KQREC.TXT"));
  EXPECT_TRUE(backups().empty());
}

TEST_F(RecordTimeoutTest, OldTypeTerminalFallingSilentOnASerialLine) {
  start(0);
  const Target t{false, false};
  store(t, threePunches());
  terminal(t).faults().silence_after_records.arm(0);
  EXPECT_EQ(call(t, "_DOWNLOAD"), 1);
  EXPECT_EQ(lastError(), -7);
  EXPECT_EQ(storedCount(t), 3u);
  EXPECT_EQ(hooks.progress.back(), "close");
}

TEST_F(RecordTimeoutTest, FullDiskKeepsTheRecordFileAndTheTerminalsRecords) {
  start(0, {{"ISOVERFILE", "0"}});
  const std::string earlier(100, 'x');
  writeText(home() + "KQREC.TXT", earlier);
  for (const Target t : {Target{false, true}, Target{false, false}}) {
    SCOPED_TRACE(t.name());
    store(t, threePunches());
    {
      FullDisk full(150);  // room for the raw backup, not for the longer record file
      EXPECT_EQ(call(t, "_DOWNLOADS"), t.newType ? -2 : -1);
    }
    EXPECT_EQ(lastError(), -9);
    EXPECT_EQ(recordFile(), earlier);
    EXPECT_EQ(storedCount(t), 3u);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(home())) files.push_back(e.path().filename());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"DownBak", "KQDLL.INI", "KQREC.TXT", "log", "ports.ini"}))
        << "no temporary file stays behind";
    EXPECT_EQ(backups(R"(.*\.TXT)").size(), 0u);
    EXPECT_EQ(backups().size(), 1u) << "the raw backup was written first";
    clearBackups();
    terminal(t).update([](velsim::TerminalState& s) { s.records.clear(); });
  }
}

}  // namespace
