// The exchanges that end by waiting: a silent clock, an ID nobody answers,
// the search of a line, a capability read that times out, and the record
// stream's waits for a header and for frames. Each waits out the time the
// protocol fixes.
#include "clock_sim_fixture.h"

namespace pellowif_e2e {
namespace {

using ClockTimeouts = ClockSimFixture;

TEST_F(ClockTimeouts, ASilentClockFailsAfterThePortTimeOut) {
  start({clock(547, 1, 3)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  ASSERT_TRUE(PW(SetPortTimeOut)(400));
  clockOnLine(1).faults().silent_commands.arm();
  char out[PW_REPLY_BUFFER] = "";
  std::chrono::milliseconds took{};
  EXPECT_FALSE(timed([&] { return PW(WriteBack)(h, "CI01", out); }, took));
  EXPECT_GE(took, 400ms);
  EXPECT_LT(took, 900ms);
  EXPECT_EQ(PW(GetRecentErrCode)(), PW_ERR_TIMEOUT);
  EXPECT_EQ(PW(GetLastErrCode)(), PW_ERR_TIMEOUT);
}

TEST_F(ClockTimeouts, AnIdNobodyAnswersLeavesThePortFreeAtOnce) {
  start({clock(547, 1)});
  std::chrono::milliseconds took{};
  EXPECT_EQ(timed([&] { return connect(9); }, took), 0);
  EXPECT_GE(took, 1000ms) << "the call waits out the port time-out";
  EXPECT_EQ(text_of(sent()), "CALL09!" + std::string(1, static_cast<char>('C' ^ 'A' ^ 'L' ^ 'L' ^ '0' ^ '9' ^ '!')));
  EXPECT_EQ(portDescriptors(), 0);
  const int h = timed([&] { return PW(OpenCommPort)(1, 9600); }, took);
  EXPECT_GT(h, 0);
  EXPECT_LT(took, 200ms);
  EXPECT_TRUE(PW(ClosePortHandle)(h));
}

// The search gathers the answers of every clock for 3 s, then restores the
// end character and closes the port, whatever came.
TEST_F(ClockTimeouts, SearchClockGathersForThreeSeconds) {
  start({clock(547, 1), clock(547, 0x0123), clock(735, 0xab)});
  struct Case {
    const char* name;
    bool silent;
    int port;
    int count;
    const char* answers;
  };
  const Case cases[] = {
      {"every clock answers", false, 1, 3, "01;0123;ab"},
      {"nobody answers", true, 1, 0, ""},
      {"the port does not open", false, 2, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.silent) {
      for (const auto& each : line().clocks()) each->faults().silent_commands.arm();
    }
    const std::size_t mark = sent().size();
    char out[PW_REPLY_BUFFER] = "untouched";
    std::chrono::milliseconds took{};
    EXPECT_EQ(timed([&] { return PW(SearchClock)(c.port, 9600, out); }, took), c.count);
    EXPECT_STREQ(out, c.answers);
    if (c.port == 1) {
      EXPECT_GE(took, 3000ms);
      EXPECT_LT(took, 3600ms);
      EXPECT_EQ(text_of(sentAfter(mark)), "CALW!") << "no check byte";
    }
    EXPECT_EQ(PW(GetEndChar)(), '!');
    EXPECT_EQ(portDescriptors(), 0);
  }
  const std::size_t mark = sent().size();
  const int h = connect(1);
  ASSERT_GT(h, 0) << "the port is free and the end character back";
  EXPECT_EQ(text_of(sentAfter(mark)).substr(0, 7), "CALL01!");
}

// A guarded read that times out teaches "absent"; the next guarded call is
// refused at once without a byte on the line.
TEST_F(ClockTimeouts, ACapabilityReadThatTimesOutMarksTheFeatureAbsent) {
  struct Case {
    const char* name;
    int bit;
    std::function<BOOL(int handle)> call;
  };
  const Case cases[] = {
      {"clock mark", 19,
       [this](int h) {
         char mark = 0;
         return PW(ReadClockMark)(h, &mark);
       }},
      {"record total", 0,
       [this](int h) {
         int n = 0;
         return PW(ReadClockRecordTotal)(h, &n);
       }},
  };
  start({clock(547, 1, 3)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clockOnLine(1).faults().silent_commands.arm();
    std::chrono::milliseconds took{};
    EXPECT_FALSE(timed([&] { return c.call(h); }, took));
    EXPECT_GE(took, 1000ms);
    const std::size_t mark = sent().size();
    EXPECT_FALSE(timed([&] { return c.call(h); }, took));
    EXPECT_LT(took, 50ms);
    EXPECT_FALSE(PW(GetClockSupports)(h, c.bit));
    EXPECT_TRUE(lineStaysQuiet(mark));
  }
}

// A stream that breaks off inside a block: the frame that does not come is
// waited for 10 s, then refused; the clock keeps its records unread.
TEST_F(ClockTimeouts, AMissingStreamFrameEndsTheReadAfterItsWait) {
  start({clock(547, 1, 10)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  clockOnLine(1).faults().silence_after_records.arm(5);
  const std::size_t mark = sent().size();
  std::chrono::milliseconds took{};
  EXPECT_EQ(timed([&] { return PW(ReadAllRecord)(h, nullptr, nullptr, nullptr); }, took), PW_STREAM_NO_FRAME);
  EXPECT_GE(took, 10000ms);
  const Bytes nak{0xFE, 0xFE, 0xAC, 0xAC};
  EXPECT_TRUE(contains(sentAfter(mark, [&](const Bytes& b) { return contains(b, nak); }), nak));
  EXPECT_EQ(clockOnLine(1).snapshot().records.read_mark, 0u);
}

// A clock that answers "CA9" with "NSPT" has no stream: the read says so,
// and the next one is refused without asking.
TEST_F(ClockTimeouts, AStreamRefusedWithNsptIsNotAskedForAgain) {
  start({clock(547, 1, 10)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  clockOnLine(1).update([](velsim::clocks::ClockState& s) { s.refused_commands.insert("CA9"); });
  EXPECT_EQ(PW(ReadAllRecord)(h, nullptr, nullptr, nullptr), PW_STREAM_UNSUPPORTED);
  EXPECT_EQ(PW(GetRecentErrCode)(), PW_ERR_NSPT);
  const std::size_t mark = sent().size();
  std::chrono::milliseconds took{};
  EXPECT_EQ(timed([&] { return PW(ReadAllRecord)(h, nullptr, nullptr, nullptr); }, took), PW_STREAM_UNSUPPORTED);
  EXPECT_LT(took, 50ms);
  EXPECT_TRUE(lineStaysQuiet(mark));
}

}  // namespace
}  // namespace pellowif_e2e
