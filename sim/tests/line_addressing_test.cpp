// Which terminal on a line answers a wake-up, and with what.
#include <gtest/gtest.h>

#include "session_helpers.h"
#include "sim/card/new_type_commands.h"
#include "sim/card/wire.h"

namespace velsim {
namespace {
using namespace velsim::testing;

// Each case uses a fresh line. The damaged frames change one byte of wake(1), and any mismatch in
// the phrase or in a complement means no answer.
TEST(WakeUp, OnlyAWellFormedFrameWithTheOwnMachineNumberIsAnswered) {
  auto damaged = [](std::size_t at, std::uint8_t value) {
    auto frame = wake(1);
    frame[at] = value;
    return frame;
  };
  struct Case {
    const char* name;
    Bytes frame;
    Bytes answer;
  };
  const Case cases[] = {
      {"own number", wake(1), kNewTypeAnswer},
      {"other number", wake(3), kNoReply},
      {"LAN address on a serial line", wake(250), kNoReply},
      {"phrase letter wrong", damaged(0, 'k'), kNoReply},
      {"address complement wrong", damaged(11, 0x00), kNoReply},
      {"command complement wrong", damaged(13, 0x00), kNoReply},
  };
  for (const auto& c : cases) {
    TestLine line{{{Generation::NewType, 1}}};
    EXPECT_EQ(line.feed(c.frame), c.answer) << c.name;
  }
}

// An old-type terminal answers a wake-up with ACK and a new-type one with kNewTypeAnswer. A number
// that no terminal holds gets nothing.
TEST(SerialLine, EachTerminalAnswersItsOwnWakeUpInItsGeneration) {
  TestLine line{{{Generation::NewType, 1}, {Generation::OldType, 2}, {Generation::NewType, 5}}};
  EXPECT_EQ(line.feed(wake(2)), kAckByte);
  EXPECT_EQ(line.feed(wake(1)), kNewTypeAnswer);
  EXPECT_EQ(line.feed(wake(5)), kNewTypeAnswer);
  EXPECT_EQ(line.feed(wake(3)), kNoReply);
}

// Waking terminal 2, the old-type one, makes it active, so the new-type command frame is ignored.
// Terminal 0 never received a setting, and terminal 1 keeps the value 5 set while it was awake.
TEST(SerialLine, CommandsGoToTheTerminalWokenUpLast) {
  TestLine line{{{Generation::NewType, 1}, {Generation::NewType, 5}, {Generation::OldType, 2}}};
  line.feed(wake(5));
  EXPECT_EQ(line.feed(command_frame(1, 134, 7, 2, {5})), status_frame(1, kStatusDone));
  line.feed(wake(2, 4));
  EXPECT_EQ(line.feed(command_frame(2, 134, 7, 2, {2})), kNoReply) << "old-type terminal is active";
  EXPECT_TRUE(line.terminal(0).snapshot().settings.empty());
  EXPECT_EQ(line.terminal(1).snapshot().settings.at({7, 2}), Bytes{5});
}

// With LAN addressing, the terminal's own serial number is ignored and only
// card::wire::kLanAddress wakes it.
TEST(LanSession, AnswersOnlyTheLanAddress) {
  TestLine line{{{Generation::NewType, 1}}, Addressing::Lan};
  EXPECT_EQ(line.feed(wake(1)), kNoReply);
  EXPECT_EQ(line.feed(wake(card::wire::kLanAddress)), kNewTypeAnswer);
}

}  // namespace
}  // namespace velsim
