// A line of clocks as the host meets it: calling, searching, addressing by
// ID, identification and the framing of the clocks' replies.
#include <gtest/gtest.h>

#include "clock_helpers.h"
#include "sim/clock/wire.h"

namespace velsim::clocks {
namespace {
using namespace velsim::clocks::testing;

// An order-2 clock (no check bytes) with ID 1, an order-3 clock (check
// bytes) with ID 2 and one with a two-byte ID.
class SharedLine : public ::testing::Test {
 protected:
  TestLine line{{{735, 1}, {547, 2}, {563, 0x0100}}};
};

// Calling ID 2 reaches clock(1), the order-3 clock, so its replies carry a check byte; calling ID
// 1 then moves the call to clock(0), whose replies carry none. Only the commands clock(0) ran
// while it was called reach its log: the CI01 and CALL09 sent after END are not recorded.
TEST_F(SharedLine, OnlyTheCalledClockAnswersUntilTheCallEnds) {
  EXPECT_EQ(line.send("CALL02"), reply("#OK", true));
  EXPECT_EQ(line.session.called(), &line.clock(1));
  EXPECT_EQ(line.send("CI01"), reply("0", true));
  EXPECT_EQ(line.send("CALL01"), reply("#OK", false)) << "a clock that does not check its frames";
  EXPECT_EQ(line.send("CI01"), reply("0", false));
  EXPECT_EQ(line.send("END"), reply("#OK", false));
  EXPECT_EQ(line.send("CI01"), Bytes{}) << "nobody is called any more";
  EXPECT_EQ(line.send("CALL09"), Bytes{}) << "no clock has ID 9";
  EXPECT_EQ(line.session.called(), nullptr);
  EXPECT_EQ(line.clock(0).snapshot().commands_run, (std::vector<std::string>{"CALL", "CI01", "END"}));
}

// 0x0100 is 256, one past the largest one-byte ID, so the call spells the ID with four hex digits
// instead of two.
TEST_F(SharedLine, IdsFromTwoFiftySixAreCalledWithFourDigits) {
  EXPECT_EQ(line.send("CALL0100"), reply("#OK", true));
  EXPECT_EQ(line.session.called(), &line.clock(2));
  EXPECT_EQ(line.send("CALL00"), Bytes{}) << "0 is no clock ID";
  EXPECT_TRUE(line.call(1)) << "a one-byte ID may follow a two-byte one";
}

// Every clock answers in turn. An ID below 256 is written with two digits and 0x0100 with four,
// and each answer ends with '!', giving "01!02!0100!".
TEST_F(SharedLine, SearchIsAnsweredByEveryClockWithItsIdAndEndCharacter) {
  const auto answers = line.session.answer(command("CALW"));
  ASSERT_EQ(answers.pieces.size(), 3u) << "the clocks answer one after another";
  EXPECT_EQ(text_of(answers.joined()), "01!02!0100!");
}

// Addressed commands reach only the clock they name. From this file, reply adds the end character
// and, when checked, one check byte ("#OK" becomes 5 bytes with a check, 4 without), so 30 + 2 is
// a 30-byte record plus those two.
TEST_F(SharedLine, CommandsCarryingAnIdReachThatClockAlone) {
  line.clock(1).present(12345);
  EXPECT_EQ(line.send("EO0101"), reply("OVER", false));
  const auto polled = line.send("EO0202");
  EXPECT_EQ(polled.size(), 30u + 2) << text_of(polled) << ": a real-time record of model 547";
  line.clock(2).present(4242);
  // Only clock(1), with ID 2, had a presentation set, so the 547 answered with a record. "OVER"
  // from ID 1 shows that clock(0) had nothing to report.
  EXPECT_EQ(line.send("EO01fe00ff"), reply("4242000000000000" "00", true))
      << "the four-byte form of 0x0100; model 563 sends card field and state";
  EXPECT_EQ(line.send("EW02020202"), Bytes{}) << "the two-byte form of 0x0202: no such clock";
  EXPECT_EQ(line.send("EW0202"), reply("#OK", true));
  EXPECT_EQ(line.send("EO0202"), reply("OVER", true)) << "the polled record was taken";
  EXPECT_EQ(line.send("EU0001000101"), reply("#OK", false)) << "ID 1 in two-byte form, flag 01";
  // The clock's feedback keeps the command letters and what follows the ID, "EM" and "err7", with
  // the ID bytes left out.
  line.send("EM0202err7");
  EXPECT_EQ(line.clock(1).snapshot().feedback, (std::vector<std::string>{"EMerr7"}));
  EXPECT_EQ(line.session.called(), nullptr) << "addressed commands do not call";
}

// While a clock is called, a command it does not know gets "NSPT", but an unknown addressed
// command gets no answer at all.
TEST_F(SharedLine, UnknownCommandsAreNotSupportedByTheCalledClock) {
  ASSERT_TRUE(line.call(1));
  EXPECT_EQ(line.send("CYZZ"), reply("NSPT", false));
  EXPECT_EQ(line.send("EZ0101"), Bytes{}) << "an unknown addressed command names no clock we know";
}

// Each model family replies to CK with its own identification. "NSPT" for CA9 marks a clock that
// cannot stream, and "NSPT" for CA2 marks one that cannot read blocks.
TEST(ClockIdentification, EachModelFamilyNamesItselfAndKnowsItsCommands) {
  struct Case {
    ClockModel model;
    std::string identification;
    bool streams;
    bool reads_blocks;
  };
  // Model 264 has version "1.2" but identifies as "D1.20", so that family writes its version with
  // two decimals.
  const std::vector<Case> cases{
      {{384, 1, "1.30"}, "PELLOW384C1.30", false, false},
      {{264, 0, "1.2"}, "PELLOW264D1.20", false, false},
      {{427, 1, "1.0"}, "KORVEL-V1.0", false, false},
      {{735, 1, "1.30"}, "PELLOW,735C,Ver1.30", false, true},
      {{900, 2, "1.26"}, "PELLOW,900,Ver1.26", false, false},
      {{547, 3, "2.10"}, "PELLOW,547CI,Ver2.10,2012-06-18", true, true},
      {{435, 0, "2.0"}, "PELLOW,435D,Ver2.0,2012-06-18", true, true},
  };
  for (const auto& c : cases) {
    auto clock = std::make_shared<ClockDevice>(7, c.model);
    LineSession session({clock}, "test");
    // Replies carry a check byte only when the model's version order is 3, the same rule the
    // fixture's comment uses for the 547.
    const bool checks = version_order(c.model.number) == 3;
    EXPECT_EQ(session.feed(command("CALL07")), reply("#OK", checks)) << c.identification;
    EXPECT_EQ(session.feed(command("CK")), reply(c.identification, checks));
    EXPECT_EQ(session.feed(command("CA9")) == reply("NSPT", checks), !c.streams) << c.identification;
    EXPECT_EQ(session.feed(command("CA2")) == reply("NSPT", checks), !c.reads_blocks) << c.identification;
  }
}

// A host that sends no check bytes is known as such once a frame was not
// followed by its check byte: a next frame that starts with the byte the
// check would have been ("}" makes "CZ}!" check to "E") is not swallowed.
TEST(ClockLine, AHostWithoutCheckBytesLosesNoByteToALateCheck) {
  TestLine line{{{735, 1}}};
  // The false argument makes the host send its frames without check bytes, and the order-2 clock
  // replies without them as well.
  EXPECT_EQ(line.send("CALL01", false), reply("#OK", false));
  EXPECT_EQ(line.send("CZ}", false), reply("#OK", false));
  EXPECT_EQ(line.send("END", false), reply("#OK", false)) << "the E of END is a command, not a check byte";
  EXPECT_EQ(line.session.called(), nullptr);
}

// Frames may arrive in any chunks. A frame is answered at its end character, and the check byte
// that follows can come in the next chunk.
TEST(ClockLine, HostFramesInAnyChunkingAndWithoutEndCharacter) {
  TestLine line{{{547, 1}}};
  const auto call = command("CALL01");
  EXPECT_EQ(line.feed(Bytes(call.begin(), call.begin() + 3)), Bytes{});
  // call.end() - 1 drops the last byte, which is the check byte, so the reply comes as soon as the
  // end character is in.
  EXPECT_EQ(line.feed(Bytes(call.begin() + 3, call.end() - 1)), reply("#OK", true))
      << "answered at the end character";
  EXPECT_EQ(line.feed(concat(Bytes{call.back()}, command("CI01", false))), reply("0", true))
      << "the late check byte of the previous frame is not a command";

  // Without an end character the session holds the bytes and asks to be polled after kFrameGap.
  // end_of_input then takes them as a frame and clears the interval.
  EXPECT_EQ(line.feed(bytes_of("CI01")), Bytes{}) << "a host without end character";
  EXPECT_EQ(line.session.unprompted_interval(), kFrameGap);
  EXPECT_EQ(line.session.end_of_input().joined(), reply("0", true)) << "taken as a frame once the host is quiet";
  EXPECT_EQ(line.session.unprompted_interval(), std::nullopt);

  // 0x17 cannot start a command, so the session skips it and still answers the CI01 behind it.
  EXPECT_EQ(line.feed(concat(Bytes{0x17}, command("CI01"))), reply("0", true))
      << "a stray byte before a command is skipped";
}

// ENTER is answered with the ID in hex because this clock is the only one on the line, even though
// it is not called. The snapshot then shows test mode, 9600 baud and ID 5.
TEST(ClockLine, TestModeAndIdAndBaudChanges) {
  TestLine line{{{563, 0x1234}}};
  EXPECT_EQ(line.send("ENTER"), reply("1234", true)) << "the only clock on the line answers uncalled";
  ASSERT_TRUE(line.call(0x1234));
  EXPECT_EQ(line.send("CIC00"), reply("#OK", true));
  EXPECT_EQ(line.send("CX05"), reply("#OK", true));
  const auto state = line.clock().snapshot();
  EXPECT_TRUE(state.test_mode);
  EXPECT_EQ(state.baud, 9600u);
  EXPECT_EQ(state.id, 5u);
  EXPECT_TRUE(line.call(5)) << "the clock answers to its new ID";

  // Model 384 takes CX04 and changes its ID without sending any reply.
  TestLine old{{{384, 3}}};
  ASSERT_TRUE(old.call(3));
  EXPECT_EQ(old.send("CX04"), Bytes{}) << "first-generation clocks take a new ID silently";
  EXPECT_EQ(old.clock().id(), 4u);
}

}  // namespace
}  // namespace velsim::clocks
