// An old-type terminal on a line, fed host bytes directly.
#include <gtest/gtest.h>

#include "session_helpers.h"
#include "sim/card/old_type_commands.h"

namespace velsim {
namespace {
using namespace velsim::testing;

// Each test talks to old-type terminal 2, which needs no wake-up in the fixture.
class OldTypeSession : public ::testing::Test {
 protected:
  TerminalState state() { return line.terminal().snapshot(); }
  // Wake-up with `command` and the host's 0x15, as the host starts every old-type command.
  void start(std::uint8_t command) {
    // The terminal acknowledges the wake-up and sends nothing in answer to the host's 0x15, so the
    // next frame is the host's data.
    ASSERT_EQ(line.feed(wake(2, command)), kAckByte);
    ASSERT_EQ(line.feed(kNak), kNoReply);
  }

  TestLine line{{{Generation::OldType, 2}}};
};

TEST_F(OldTypeSession, RepeatedProbeEndsTheProbeUnanswered) {
  // The host repeats an answered probe and closes the line: an answer would
  // wait, stale, for its next conversation.
  EXPECT_EQ(line.feed(wake(2, 1)), kAckByte);
  // The same probe straight after an answered one gets no answer, and a third probe is answered
  // again as a new conversation.
  EXPECT_EQ(line.feed(wake(2, 1)), Bytes{});
  EXPECT_EQ(line.feed(wake(2, 1)), kAckByte);  // a new conversation
}

TEST_F(OldTypeSession, SetClockDataIsAcceptedAndApplied) {
  start(kOldSetClockCommand);
  // The data is accepted, applied to the clock and also kept under the command number.
  EXPECT_EQ(line.feed(encode_old_frame(Bytes{0xE8, 3, 5, 7, 8, 9, 2})), kAckByte);
  EXPECT_EQ(state().clock.last_set(), (DateTime{2024, 3, 5, 7, 8, 9, 2}));
  EXPECT_EQ(state().old_command_data.at(kOldSetClockCommand), (Bytes{0xE8, 3, 5, 7, 8, 9, 2}));
}

TEST_F(OldTypeSession, DataIsStoredByCommandAndCheckedForLength) {
  struct Case {
    std::uint8_t command;
    Bytes payload;
    bool accepted;
  };
  // Accepted only at the right length for the command: 4 takes one byte, 24 takes three, 14
  // rejects empty data. Command 2 refuses even seven clock-like bytes.
  const Case cases[] = {
      {4, {9}, true},         {4, {9, 9}, false},           {7, {1, 2}, true},  {24, {1, 2, 3}, true},
      {24, {1, 2}, false},    {14, {'A', 'n', 'n', 'a'}, true}, {14, {}, false},
      {2, {0xE8, 2, 30, 0, 0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    start(c.command);
    EXPECT_EQ(line.feed(encode_old_frame(c.payload)), c.accepted ? kAckByte : kNak)
        << "command " << int(c.command) << " data " << to_hex(c.payload);
    const auto stored = state().old_command_data;
    // The data is stored exactly when it was accepted.
    EXPECT_EQ(stored.contains(c.command) && stored.at(c.command) == c.payload, c.accepted);
    // Clearing between cases keeps each case's check from seeing data stored by an earlier case.
    line.terminal().update([](TerminalState& s) { s.old_command_data.clear(); });
  }
}

TEST_F(OldTypeSession, RefusedDataMayBeSentAgain) {
  start(4);
  auto corrupt = encode_old_frame(Bytes{9});
  corrupt.back() ^= 1;
  // A frame with a spoiled check and then data of the wrong length are both answered 0x15, and the
  // dialogue stays open for the next try.
  EXPECT_EQ(line.feed(corrupt), kNak);
  EXPECT_EQ(line.feed(encode_old_frame(Bytes{9, 9})), kNak);
  EXPECT_EQ(line.feed(encode_old_frame(Bytes{9})), kAckByte);
  EXPECT_EQ(state().old_command_data.at(4), Bytes{9});
}

TEST_F(OldTypeSession, CommandWithoutDataRunsWhenTheHostsNakArrives) {
  // The wake-up alone only acknowledges; the command has not run yet.
  EXPECT_EQ(line.feed(wake(2, 8)), kAckByte);
  EXPECT_TRUE(state().old_commands_run.empty());
  EXPECT_EQ(line.feed(kNak), kNoReply);
  EXPECT_EQ(state().old_commands_run, (std::vector<std::uint8_t>{8}));
}

TEST_F(OldTypeSession, DataFrameWithoutTheHostsNakFirstIsIgnored) {
  EXPECT_EQ(line.feed(wake(2, 4)), kAckByte);
  // Without the host's 0x15 the terminal is not yet waiting for data, so the frame is dropped.
  EXPECT_EQ(line.feed(encode_old_frame(Bytes{9})), kNoReply);
  EXPECT_TRUE(state().old_command_data.empty());
}

}  // namespace
}  // namespace velsim
