// Faults armed on one panel spoil its replies in the ways a host must catch.
#include <gtest/gtest.h>

#include <thread>

#include "session_fixture.h"

namespace velsim::panels::testing {
namespace {

using namespace std::chrono_literals;
namespace w = wire;

// Readings of a garbled month (15) differ from this June date.
const DateTime kWhen{2024, 6, 15, 8, 30, 0, 6};

// Each case arms a fault for two replies: the first two polls are spoiled, the third is clean
// again, and panel 0 is never touched.
TEST_F(PanelSessionTest, ReplyFaultsSpoilTheNextRepliesThenStop) {
  const Bytes poll_reply = good(1, w::kPoll, {0});
  // Flipping every bit of the last byte, the check byte, makes sure it can no longer match.
  Bytes bad_check = poll_reply;
  bad_check.back() ^= 0xFF;
  Bytes wrong_address = poll_reply;
  // Byte 3 follows the three preamble bytes and holds the address.
  wrong_address[3] = 2;
  const Bytes lone_preamble_other_address{0x81, 0x02, w::kPoll, 0x00, w::kPoll};
  const Bytes no_preamble{0x01, w::kPoll, 0x00, w::kPoll};
  struct Case {
    const char* name;
    std::function<void(PanelFaults&)> arm;
    Bytes expected;
  };
  const std::vector<Case> cases = {
      {"silence", [](PanelFaults& f) { f.silence.arm(2); }, {}},
      {"bad check", [](PanelFaults& f) { f.bad_check.arm(2); }, bad_check},
      {"wrong address", [](PanelFaults& f) { f.wrong_address.arm(2); }, wrong_address},
      {"short reply", [](PanelFaults& f) { f.short_reply.arm(4, 2); }, Bytes{0x81, 0x81, 0x81, 0x01}},
      {"lone preamble byte, other address",
       [](PanelFaults& f) {
         // Two faults are armed together and both apply to the same reply.
         f.short_preamble.arm(1, 2);
         f.wrong_address.arm(2);
       },
       lone_preamble_other_address},
      {"no preamble", [](PanelFaults& f) { f.short_preamble.arm(0, 2); }, no_preamble},
      {"rejected", [](PanelFaults& f) { f.refusal.arm(w::kRejected, 2); }, good(1, w::kRejected)},
      {"refused", [](PanelFaults& f) { f.refusal.arm(w::kRefused, 2); }, good(1, w::kRefused)},
  };
  for (const auto& c : cases) {
    c.arm(newer->faults());
    // An acknowledgement gets no reply and must not use up any of a fault's armed replies.
    EXPECT_TRUE(feed(acknowledgement(1)).empty()) << c.name << ": an acknowledgement counted";
    EXPECT_EQ(ask(1, w::kPoll), c.expected) << c.name;
    EXPECT_EQ(ask(1, w::kPoll), c.expected) << c.name;
    EXPECT_EQ(ask(1, w::kPoll), poll_reply) << c.name << " lasted too long";
    EXPECT_EQ(ask(0, w::kPoll), good(0, w::kPoll, {0})) << c.name << " reached the other panel";
  }
}

TEST_F(PanelSessionTest, RefusalForOneCommandLeavesTheOthersAndDoesNotCarryItOut) {
  // Limited to one command and armed for good: only relay-time requests are refused, they never
  // change the state, and it keeps its default of 5.
  newer->faults().refusal.arm(w::kRefused, kAlways, w::kSetDoorRelayTime);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ask(1, w::kSetDoorRelayTime, {9}), good(1, w::kRefused));
  EXPECT_EQ(newer->snapshot().door_relay_time, 5);
  EXPECT_EQ(ask(1, w::kSetDoorOpenTime, {7, 8}), good(1, w::kAccepted));
  // A request met by silence is not carried out either, so the open time stays at the 7 set above.
  newer->faults().silence.arm();
  EXPECT_TRUE(ask(1, w::kSetDoorOpenTime, {1, 2}).empty());
  EXPECT_EQ(newer->snapshot().door_open_time[0], 7) << "a request the panel did not hear was carried out";
}

TEST_F(PanelSessionTest, GarbledRecordsKeepOrBreakTheirCheckByte) {
  newer->add_transaction(1, 100, kWhen, 0x01);
  newer->add_event(kWhen, 0x30);
  older->add_transaction(1, 100, kWhen, 0x01);
  auto month_of_packed = [](std::uint8_t b) { return (b >> 1) & 0x0F; };

  newer->faults().garbled_record.arm();
  // A numbered transaction reply is 15 bytes: three preamble bytes, the address, the command, 9
  // data bytes and the check.
  auto reply = ask(1, w::kRecord, {0, 0});
  ASSERT_EQ(reply.size(), 15u);
  EXPECT_EQ(check_of(reply[4], ByteView(reply).subspan(5, 9)), reply.back()) << "check not recomputed";
  // Data offset 5 is the third packed-time byte, whose bits 1-4 hold the month.
  EXPECT_EQ(month_of_packed(reply[5 + 5]), 15);

  newer->faults().garbled_record_bad_check.arm();
  reply = ask(1, w::kRecord, {0, 1});
  ASSERT_EQ(reply.size(), 12u);
  // An event's data begins with its packed time, so the month byte is at data offset 2.
  EXPECT_EQ(month_of_packed(reply[5 + 2]), 15);
  // The check still matches the unspoiled event, so it disagrees with the garbled bytes.
  EXPECT_EQ(reply.back(), check_of(w::kEventRecord, event_bytes(event(kWhen, 0x30)))) << "check not left as it was";

  older->faults().garbled_record.arm();
  reply = ask(0, w::kRecord, {0, 0});
  // The older layout keeps the month in the high nibble of the third time byte, also at data
  // offset 5.
  EXPECT_EQ(reply[5 + 5] >> 4, 15);

  EXPECT_EQ(ask(1, w::kPoll), good(1, w::kPoll, {0})) << "a poll is no record: not garbled";
  // Each garbling fault was used up by one read, so the same record now comes back clean.
  EXPECT_EQ(ask(1, w::kRecord, {0, 0}), good(1, w::kRecord, transaction_bytes(transaction(1, 100, kWhen, 0x01))));
}

TEST_F(PanelSessionTest, LateAnswersAndStrayBytesLeaveThroughTheSpeakerWhileTheLineReadsOn) {
  // The stray bytes are due at 150 ms and the reply at 300 ms, so the strays leave first; ask sees
  // nothing at once.
  newer->faults().late_answer.arm(300ms);
  newer->faults().stray_bytes.arm(150ms, 1, Bytes{0x55, 0xAA});
  EXPECT_TRUE(ask(1, w::kPoll).empty());
  EXPECT_EQ(ask(0, w::kPoll), good(0, w::kPoll, {0})) << "the line stopped reading";
  std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(spoken().empty()) << "came too early";
  std::this_thread::sleep_for(600ms);
  Bytes expected{0x55, 0xAA};
  append(expected, good(1, w::kPoll, {0}));
  EXPECT_EQ(spoken(), expected);
}

}  // namespace
}  // namespace velsim::panels::testing
