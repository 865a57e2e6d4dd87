// Maintenance of a clock: its three memories read and written back, the
// watchdog restart, the reset of each model family and the moving of the
// record read pointer by a flash page.
#include <numeric>

#include "clock_sim_fixture.h"

namespace pellowif_e2e {
namespace {

using ClockMaintenance = ClockSimFixture;

// Sixteen consecutive byte values from first, e.g. sixteen(0x40) is 0x40 to 0x4F.
std::array<uint8_t, 16> sixteen(uint8_t first) {
  std::array<uint8_t, 16> bytes{};
  std::iota(bytes.begin(), bytes.end(), first);
  return bytes;
}

// Each memory is written through one export and read back through another; reads fill 16 bytes, a
// flash page 256.
TEST_F(ClockMaintenance, WhatIsWrittenToEachMemoryReadsBack) {
  start({clock(547, 1)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  std::array<uint8_t, 16> buf{};

  const std::size_t mark = sent().size();
  ASSERT_TRUE(PW(WriteRAMByte)(h, 0x10, 0xAB));
  ASSERT_TRUE(PW(ReadRAMData)(h, 0x10, buf.data()));
  EXPECT_EQ(buf[0], 0xAB);
  // The byte after the written one is still 0 in the simulated RAM.
  EXPECT_EQ(buf[1], 0x00);
  const Bytes frames = sentAfter(mark);
  EXPECT_TRUE(contains(frames, bytes_of("C0410AB!")));
  EXPECT_TRUE(contains(frames, bytes_of("C0110!")));

  const auto written = sixteen(0x40);
  ASSERT_TRUE(PW(WriteEEPROMData)(h, 0x0123, written.data()));
  ASSERT_TRUE(PW(ReadEEPROMData)(h, 0x0123, buf.data()));
  EXPECT_EQ(buf, written);
  // A single-byte write at 0x0124 lands in the second of the 16 bytes read from 0x0123, leaving
  // the first as written before.
  ASSERT_TRUE(PW(WriteEEPROMByte)(h, 0x0124, 0x7E));
  ASSERT_TRUE(PW(ReadEEPROMData)(h, 0x0123, buf.data()));
  EXPECT_EQ(buf[0], 0x40);
  EXPECT_EQ(buf[1], 0x7E);

  std::array<uint8_t, 256> page{};
  std::iota(page.begin(), page.end(), uint8_t{0});
  ASSERT_TRUE(PW(WriteFlashPageData)(h, 0x0200, page.data()));
  std::array<uint8_t, 256> readPage{};
  ASSERT_TRUE(PW(ReadFlashPageData)(h, 0x0200, readPage.data()));
  EXPECT_EQ(readPage, page);
  // Address 0x020010 is offset 0x10 into page 0x0200, so the 16 bytes read are 0x10 to 0x1F of the
  // page just written.
  ASSERT_TRUE(PW(ReadFlashData)(h, 0x020010, buf.data()));
  EXPECT_EQ(buf, sixteen(0x10));
  EXPECT_TRUE(contains(sentAfter(mark), bytes_of("C0602000F!")));
}

TEST_F(ClockMaintenance, NetworkedClocksAreMaintainedAlike) {
  // The networked clock is set up before the library is loaded; its socket handle takes the same
  // maintenance calls as a serial one.
  lan(1, clock(735, 7));
  start({clock(547, 1)});
  const int s = PW(OpenClientSocket)(address(1).c_str(), 5005);
  ASSERT_GT(s, 0);
  ASSERT_TRUE(PW(CallClock)(s, 7));
  ASSERT_TRUE(PW(WriteEEPROMByte)(s, 0x0300, 0x12));
  std::array<uint8_t, 16> buf{};
  ASSERT_TRUE(PW(ReadEEPROMData)(s, 0x0300, buf.data()));
  EXPECT_EQ(buf[0], 0x12);
  // The EEPROM byte beside the written one reads 0xFF here, unlike the 0 of RAM.
  EXPECT_EQ(buf[1], 0xFF);
}

// WatchDogTest writes one frame, awaits no reply and pauses: the call lasts at least 100 ms but
// under a second.
TEST_F(ClockMaintenance, TheWatchdogIsWrittenUnansweredAndRestartsTheClock) {
  start({clock(547, 1)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  const std::size_t mark = sent().size();
  std::chrono::milliseconds took{};
  EXPECT_TRUE(timed([&] { return PW(WatchDogTest)(h); }, took));
  EXPECT_GE(took, 100ms);  // the pause after it
  EXPECT_LT(took, 1000ms);  // no reply awaited
  EXPECT_EQ(sentAfter(mark, [](const Bytes& b) { return !b.empty(); }), command("C00"));
  // A restarted clock is no longer the called one.
  std::array<uint8_t, 16> buf{};
  EXPECT_FALSE(PW(ReadRAMData)(h, 0, buf.data()));
}

// Seven clocks of different models, each holding five records, are reset in turn; each reset must
// send its family's frame and "C00!" and leave the clock with no stored records.
TEST_F(ClockMaintenance, EachModelFamilyIsResetItsOwnWayAndForgetsItsRecords) {
  struct Case {
    unsigned model;
    const char* resetFrame;  // what only a reset of this family sends
  };
  const Case cases[] = {
      {547, "CJW"},                      // cleared on its own word
      {564, "CJW"},
      {735, "C07003E00"},                // order 2: the keep marks zeroed
      {435, "C060FFFA55AC33C5AA5"},      // the reset page committed with its guard
      {437, "C060FFFA55AC33C5AA5"},
      {563, "C060000A55AC33C5AA5"},
      {567, "C07003F00"},                // other clocks of order 3: the keep marks
  };
  std::vector<std::shared_ptr<ClockDevice>> clocks;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    clocks.push_back(clock(cases[i].model, static_cast<unsigned>(i + 1), 5));
  }
  start(clocks);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.model);
    const unsigned id = static_cast<unsigned>(i + 1);
    const int h = connect(static_cast<int>(id));
    ASSERT_GT(h, 0);
    const std::size_t mark = sent().size();
    ASSERT_TRUE(PW(ResetClock)(h, 0));
    // Waits up to 2 s for "C00" so the capture is not taken before that frame has been logged.
    const Bytes frames = sentAfter(mark, [](const Bytes& b) { return contains(b, bytes_of("C00")); });
    EXPECT_TRUE(contains(frames, bytes_of(c.resetFrame)));
    EXPECT_TRUE(contains(frames, bytes_of("C00!")));
    // The clock may clear its records a moment after the frames arrive, so its store is polled for
    // up to 100 × 10 ms.
    for (int wait = 0; wait < 100 && !clockOnLine(id).snapshot().records.stored.empty(); ++wait) {
      std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(clockOnLine(id).snapshot().records.stored.empty());
    PW(ClosePortHandle)(h);
  }
}

// A clock of order 1 is refused by ResetClock: nothing reaches the line within 300 ms and its five
// records stay.
TEST_F(ClockMaintenance, ClocksOfTheFirstOrderAreNotReset) {
  start({clock(384, 1, 5)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  ASSERT_EQ(PW(GetClockVersionOrd)(h, 1), 1);
  const std::size_t mark = sent().size();
  EXPECT_FALSE(PW(ResetClock)(h, 0));
  EXPECT_TRUE(lineStaysQuiet(mark));
  EXPECT_EQ(clockOnLine(1).snapshot().records.stored.size(), 5u);
}

TEST_F(ClockMaintenance, RestoreDataMovesTheReadPointerByAPage) {
  // 256 records a page from page 30: 600 records fill pages 30 and 31 and
  // part of 32.
  struct Case {
    std::size_t markBefore;
    bool forward;
    int result;
    std::size_t markAfter;
  };
  // Worked through: mark 300 is 300/256 = 1 page past the first, so page 31; back gives page 30 at
  // mark 0, forward page 32 at 512; from 100 there is no earlier page, and from 599 the next page
  // is empty, both leaving the mark as it was.
  const Case cases[] = {
      {300, false, PW_RESTORE_OK, 0},            // page 31 back to 30
      {300, true, PW_RESTORE_OK, 512},           // page 31 on to 32
      {100, false, PW_RESTORE_AT_START, 100},    // no page before the first
      {599, true, PW_RESTORE_PAGE_EMPTY, 599},   // page 33 holds nothing
  };
  auto c = clock(547, 1, 600);
  start({c});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  for (const Case& row : cases) {
    SCOPED_TRACE(testing::Message() << row.markBefore << (row.forward ? " forward" : " back"));
    // The clock's read mark is set directly before each call, so every row starts from its own
    // position.
    c->update([&](velsim::clocks::ClockState& s) { s.records.read_mark = row.markBefore; });
    const std::size_t mark = sent().size();
    EXPECT_EQ(PW(RestoreData)(h, 0, row.forward), row.result);
    EXPECT_TRUE(contains(sentAfter(mark), bytes_of("C03000E00")));
    EXPECT_EQ(readMarkSettling(1, row.markAfter), row.markAfter);
  }
  const std::size_t mark = sent().size();
  // A zero forward argument moves back; from mark 300 these two frames are sent along with the one
  // every row sends.
  c->update([](velsim::clocks::ClockState& s) { s.records.read_mark = 300; });
  ASSERT_EQ(PW(RestoreData)(h, 0, 0), PW_RESTORE_OK);
  EXPECT_TRUE(contains(sentAfter(mark), bytes_of("C03003000!")));
  EXPECT_TRUE(contains(sentAfter(mark), bytes_of("C06000E000030")));
}

// 28500 copies of one record reach the last record page; moving forward from there gives
// PW_RESTORE_AT_END, unlike the empty next page of the 599 row, and the mark stays.
TEST_F(ClockMaintenance, RestoreDataRefusesToPassTheLastRecordPage) {
  auto c = clock(547, 1);
  c->store(std::vector<velsim::clocks::AttendanceRecord>(28500, velsim::clocks::generate_records(1, c->snapshot().model)[0]));
  c->update([](velsim::clocks::ClockState& s) { s.records.read_mark = 28450; });  // page 9F
  start({c});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  EXPECT_EQ(PW(RestoreData)(h, 0, 1), PW_RESTORE_AT_END);
  EXPECT_EQ(c->snapshot().records.read_mark, 28450u);
}

TEST_F(ClockMaintenance, RestoreDataWithoutAnAnswerToEnter) {
  auto c = clock(547, 1, 10);
  start({c});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  // With the clock's silent-command fault armed, RestoreData reports PW_RESTORE_NO_ANSWER.
  c->faults().silent_commands.arm(1);
  EXPECT_EQ(PW(RestoreData)(h, 0, 0), PW_RESTORE_NO_ANSWER);
}

}  // namespace
}  // namespace pellowif_e2e
