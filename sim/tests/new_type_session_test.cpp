// A new-type terminal on a line, fed host bytes directly.
#include <gtest/gtest.h>

#include "session_helpers.h"
#include "sim/card/new_type_commands.h"

namespace velsim {
namespace {
using namespace velsim::testing;

// Every test starts after a wake-up that machine 1 has answered.
class NewTypeSession : public ::testing::Test {
 protected:
  NewTypeSession() { EXPECT_EQ(line.feed(wake(1)), kNewTypeAnswer); }
  TerminalState state() { return line.terminal().snapshot(); }

  TestLine line{{{Generation::NewType, 1}}};
};

TEST_F(NewTypeSession, WritesAreStoredByKeyAndAnsweredDoneWithRisingSequence) {
  // Command 134 writes a setting under the key given by its two argument bytes, here (7, 2). Each
  // reply's sequence rises by one: 1, 2, 3.
  EXPECT_EQ(line.feed(command_frame(1, 134, 7, 2, {1, 2, 3})), status_frame(1, kStatusDone));
  EXPECT_EQ(line.feed(command_frame(2, 134, 7, 3)), status_frame(2, kStatusDone));
  // A second write to (7, 2) replaces {1, 2, 3}, and the write without data left (7, 3) stored as
  // empty.
  EXPECT_EQ(line.feed(command_frame(3, 134, 7, 2, {9})), status_frame(3, kStatusDone));
  const std::map<SettingKey, Bytes> expected{{{7, 2}, {9}}, {{7, 3}, {}}};
  EXPECT_EQ(state().settings, expected);
}

TEST_F(NewTypeSession, ClockEntrySetsTheClock) {
  // Key (3, 1) is the clock. The seven bytes start with year 24, which the clock holds as 2024,
  // and are also kept as the setting.
  EXPECT_EQ(line.feed(command_frame(1, 134, 3, 1, {24, 2, 29, 23, 59, 58, 4})), status_frame(1, kStatusDone));
  EXPECT_EQ(state().clock.last_set(), (DateTime{2024, 2, 29, 23, 59, 58, 4}));
  EXPECT_EQ(state().settings.at(kClockSetting), (Bytes{24, 2, 29, 23, 59, 58, 4}));
}

TEST_F(NewTypeSession, ImpossibleClockIsRefusedAndChangesNothing) {
  const auto before = state().clock.last_set();
  // Refused in turn: six bytes, eight bytes, February 29 of 2023, month 13, hour 24, last field 7.
  const Bytes payloads[] = {
      {24, 2, 29, 23, 59, 58},     {24, 2, 29, 23, 59, 58, 4, 0}, {23, 2, 29, 0, 0, 0, 0},
      {24, 13, 1, 0, 0, 0, 0},     {24, 1, 1, 24, 0, 0, 0},       {24, 1, 1, 0, 0, 0, 7},
  };
  std::uint8_t sequence = 0;
  for (const auto& payload : payloads) {
    ++sequence;
    EXPECT_EQ(line.feed(command_frame(sequence, 134, 3, 1, payload)), status_frame(sequence, kStatusRefused))
        << to_hex(payload);
  }
  // No refused write is stored, not even under the clock key.
  EXPECT_TRUE(state().settings.empty());
  EXPECT_EQ(state().clock.last_set(), before);
}

TEST_F(NewTypeSession, UnknownCommandIsRefused) {
  EXPECT_EQ(line.feed(command_frame(1, 99, 0, 0, {1})), status_frame(1, kStatusRefused));
}

TEST_F(NewTypeSession, AcknowledgeIsRecordedAndNotAnswered) {
  line.feed(command_frame(1, 134, 7, 2));
  EXPECT_EQ(line.feed(encode_new_frame(2, acknowledge_body(1))), kNoReply);
  EXPECT_EQ(state().acknowledged, (std::vector<std::uint8_t>{1}));
}

TEST_F(NewTypeSession, RetransmissionRequestResendsTheLastFrameWithoutUsingASequenceNumber) {
  // With nothing sent yet there is nothing to resend.
  EXPECT_EQ(line.feed(encode_new_frame(1, retransmit_request_body())), kNoReply) << "nothing sent yet";
  const auto reply = line.feed(command_frame(2, 99, 0, 0));
  EXPECT_EQ(line.feed(encode_new_frame(3, retransmit_request_body())), reply);
  // The refusal was sequence 1 and this reply is 2, so the resend took no sequence number.
  EXPECT_EQ(line.feed(command_frame(4, 134, 7, 2)), status_frame(2, kStatusDone));
}

TEST_F(NewTypeSession, SequenceWrapsFrom255To0) {
  // The next reply uses last_sequence + 1.
  line.terminal().update([](TerminalState& s) { s.last_sequence = 254; });
  EXPECT_EQ(line.feed(command_frame(1, 134, 7, 2)), status_frame(255, kStatusDone));
  EXPECT_EQ(line.feed(command_frame(2, 134, 7, 2)), status_frame(0, kStatusDone));
}

TEST_F(NewTypeSession, AnswersDoNotDependOnHowTheBytesAreChunked) {
  const auto traffic = concat(concat(command_frame(1, 134, 7, 2, {5}), wake(1)), command_frame(2, 99, 0, 0));
  Bytes replies;
  // One byte at a time; the wake-up in the middle is answered, and the replies equal those for the
  // whole stream.
  for (auto byte : traffic) replies = concat(replies, line.feed({byte}));
  EXPECT_EQ(replies, concat(concat(status_frame(1, kStatusDone), kNewTypeAnswer), status_frame(2, kStatusRefused)));
}

TEST_F(NewTypeSession, GarbageAndCorruptFramesAreSkipped) {
  auto corrupt = command_frame(1, 134, 7, 1, {1});
  // Flipping the last byte spoils the frame's check, so the frame is dropped.
  corrupt.back() ^= 1;
  const auto traffic = concat(concat(Bytes{0x00, 0x15, 0x03, 0x00}, corrupt), command_frame(2, 134, 7, 2, {2}));
  // The valid frame is answered with sequence 1, since neither the garbage nor the spoiled frame
  // used a sequence number.
  EXPECT_EQ(line.feed(traffic), status_frame(1, kStatusDone));
  EXPECT_EQ(state().settings, (std::map<SettingKey, Bytes>{{{7, 2}, {2}}}));
}

TEST_F(NewTypeSession, FramesAfterAWakeUpForAnotherMachineAreIgnored) {
  // Machine 2 is not on this line. Its wake-up moves the line away from machine 1, which then
  // ignores the command frame.
  EXPECT_EQ(line.feed(wake(2)), kNoReply);
  EXPECT_EQ(line.feed(command_frame(1, 134, 7, 2)), kNoReply);
  EXPECT_TRUE(state().settings.empty());
}

}  // namespace
}  // namespace velsim
