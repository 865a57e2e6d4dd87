// Faults armed on a terminal change exactly the next N occasions.
#include <gtest/gtest.h>

#include "session_helpers.h"
#include "sim/card/new_type_commands.h"

namespace velsim {
namespace {
using namespace velsim::testing;

// Each test arms a counter of Faults on a woken new-type terminal, ID 1, and checks that the fault
// changes only as many occasions as were armed.
class NewTypeFaults : public ::testing::Test {
 protected:
  void wake_up() { ASSERT_EQ(line.feed(wake(1)), kNewTypeAnswer); }
  Faults& faults() { return line.terminal().faults(); }

  TestLine line{{{Generation::NewType, 1}}};
};

// With two wake-ups silenced, the command frame between them is not obeyed either, because no
// terminal is awake. The third wake-up is answered normally.
TEST_F(NewTypeFaults, SilencedWakeUpsAreNeitherAnsweredNorObeyed) {
  faults().silent_wakeups.arm(2);
  EXPECT_EQ(line.feed(wake(1)), kNoReply);
  EXPECT_EQ(line.feed(command_frame(1, 134, 7, 2)), kNoReply);
  EXPECT_EQ(line.feed(wake(1)), kNoReply);
  wake_up();
}

// The dropped command does not use up sequence number 1, so a resend with that same number
// succeeds.
TEST_F(NewTypeFaults, SilencedCommandsAreDroppedWithoutUsingASequenceNumber) {
  wake_up();
  faults().silent_commands.arm(1);
  EXPECT_EQ(line.feed(command_frame(1, 134, 7, 2)), kNoReply);
  EXPECT_TRUE(line.terminal().snapshot().settings.empty());
  EXPECT_EQ(line.feed(command_frame(1, 134, 7, 2)), status_frame(1, kStatusDone));
}

// The spoilt reply differs from the good one only in its last byte. The retransmit request is the
// second armed occasion, and the next request brings back the good reply.
TEST_F(NewTypeFaults, BadChecksumsSpoilRepliesAndRetransmissionsWhileArmed) {
  wake_up();
  faults().bad_checksums.arm(2);
  const auto good = status_frame(1, kStatusDone);
  auto spoilt = line.feed(command_frame(1, 134, 7, 2));
  EXPECT_EQ(scan_new_frame(spoilt).status, ScanStatus::BadChecksum);
  EXPECT_EQ(Bytes(spoilt.begin(), spoilt.end() - 1), Bytes(good.begin(), good.end() - 1));
  const auto retransmit = encode_new_frame(2, retransmit_request_body());
  EXPECT_EQ(scan_new_frame(line.feed(retransmit)).status, ScanStatus::BadChecksum);
  EXPECT_EQ(line.feed(retransmit), good);
}

// A stale reply is the previous status frame, sent in front of the current one. Command 99 was
// refused, so the stale frame for sequence 2 is a refusal. Each status frame is 9 bytes, hence 18.
TEST_F(NewTypeFaults, StaleReplyComesFirstInTheSameChunk) {
  wake_up();
  faults().stale_replies.arm(1);
  EXPECT_EQ(line.feed(command_frame(1, 134, 7, 2)), concat(status_frame(0, kStatusDone), status_frame(1, kStatusDone)))
      << "with nothing sent before, the stale reply carries the previous sequence number";
  line.feed(command_frame(2, 99, 0, 0));
  faults().stale_replies.arm(1);
  const auto both = line.feed(command_frame(3, 134, 7, 2));
  ASSERT_EQ(both.size(), 18u);
  EXPECT_EQ(both, concat(status_frame(2, kStatusRefused), status_frame(3, kStatusDone)));
  // One armed occasion only, so the next command gets a single reply again.
  EXPECT_EQ(line.feed(command_frame(4, 134, 7, 2)), status_frame(4, kStatusDone));
}

TEST_F(NewTypeFaults, RefusedCommandsAreNotCarriedOut) {
  wake_up();
  faults().refusals.arm(1);
  EXPECT_EQ(line.feed(command_frame(1, 134, 7, 2)), status_frame(1, kStatusRefused));
  EXPECT_TRUE(line.terminal().snapshot().settings.empty());
  EXPECT_EQ(line.feed(command_frame(2, 134, 7, 2)), status_frame(2, kStatusDone));
}

// arm with one argument replaces only the next wake-up answer with that byte, for both
// generations.
TEST(WrongWakeUpAnswer, ReplacesTheNextAnswerOfEitherGeneration) {
  for (const auto generation : {Generation::NewType, Generation::OldType}) {
    TestLine line{{{generation, 1}}};
    const Bytes normal{line.terminal().wake_answer()};
    line.terminal().faults().wrong_wakeup_answer.arm(0x41);
    EXPECT_EQ(line.feed(wake(1)), Bytes{0x41}) << to_string(generation);
    EXPECT_EQ(line.feed(wake(1)), normal) << to_string(generation);
  }
}

class OldTypeFaults : public ::testing::Test {
 protected:
  Faults& faults() { return line.terminal().faults(); }
  TerminalState state() { return line.terminal().snapshot(); }

  TestLine line{{{Generation::OldType, 2}}};
};

// For an old-type terminal, a refusal answers the data frame with NAK and leaves the command data
// unset. The next frame is acknowledged.
TEST_F(OldTypeFaults, RefusalAnswersTheDataFrame) {
  faults().refusals.arm(1);
  EXPECT_EQ(line.feed(wake(2, 4)), kAckByte);
  line.feed(kNak);
  EXPECT_EQ(line.feed(encode_old_frame(Bytes{7})), kNak);
  EXPECT_TRUE(state().old_command_data.empty());
  EXPECT_EQ(line.feed(encode_old_frame(Bytes{7})), kAckByte);
}

// The wake-up for command 1 is still acknowledged, while the armed refusal falls on the wake-up
// for command 8. Afterwards no refusal is pending and no command is recorded as run.
TEST_F(OldTypeFaults, RefusalOfACommandWithoutDataAnswersItsWakeUpButSparesTheProbe) {
  faults().refusals.arm(1);
  EXPECT_EQ(line.feed(wake(2, 1)), kAckByte);
  EXPECT_EQ(line.feed(wake(2, 8)), kNak);
  line.feed(kNak);
  EXPECT_TRUE(state().old_commands_run.empty());
  EXPECT_EQ(faults().refusals.pending(), 0u);
}

TEST_F(OldTypeFaults, SilencedDataFrameGetsNoAnswer) {
  faults().silent_commands.arm(1);
  line.feed(wake(2, 4));
  line.feed(kNak);
  EXPECT_EQ(line.feed(encode_old_frame(Bytes{7})), kNoReply);
  EXPECT_EQ(line.feed(encode_old_frame(Bytes{7})), kAckByte);
}

// clear() must reset every counter and also the wrong wake-up answer, which was armed with both a
// byte and a count.
TEST(Faults, ClearDisarmsEveryFault) {
  Faults faults;
  for (auto* counter : {&faults.silent_wakeups, &faults.silent_commands, &faults.bad_checksums,
                        &faults.stale_replies, &faults.refusals}) {
    counter->arm(3);
  }
  faults.wrong_wakeup_answer.arm(0x41, 3);
  faults.clear();
  for (auto* counter : {&faults.silent_wakeups, &faults.silent_commands, &faults.bad_checksums,
                        &faults.stale_replies, &faults.refusals}) {
    EXPECT_EQ(counter->pending(), 0u);
  }
  EXPECT_FALSE(faults.wrong_wakeup_answer.take());
}

}  // namespace
}  // namespace velsim
