// Faults on demand: what each does to the reply, and whether the command
// was carried out.
#include <gtest/gtest.h>

#include <functional>

#include "session_fixture.h"

namespace velsim::fingerprint {
namespace {

using namespace std::chrono_literals;
using testing::SessionFixture;
using testing::terminal;
namespace w = wire;

constexpr std::uint8_t kMachine = 2;

// Each case arms one fault on a fresh session, sends set-door with value 5, and checks the pieces
// received, the gap when there are several, and whether the door changed.
TEST(FingerprintFaults, EachFaultSpoilsOneReply) {
  const auto door_reply = reply(kMachine, w::kAccepted, 0);
  struct Case {
    const char* name;
    std::function<void(FingerprintFaults&)> arm;
    std::vector<Bytes> pieces;  // what the set-door command gets
    std::chrono::milliseconds gap;
    bool carried_out;
  };
  // These spoiled replies are built from the clean acknowledgement: one has its first byte
  // replaced, and one has three stray bytes appended.
  Bytes wrong = door_reply;
  wrong[0] = 0xA5;
  Bytes with_stray = door_reply;
  append(with_stray, Bytes{0x3C, 0xC3, 0x3C});
  // Only silence and a refusal aimed at kSetDoor stop the command; the other faults spoil only the
  // delivery, and the split cuts the reply after byte 5.
  for (const auto& c : std::vector<Case>{
           {"silence", [](auto& f) { f.silence.arm(); }, {}, kPieceGap, false},
           {"wrong header", [](auto& f) { f.wrong_header.arm(); }, {wrong}, kPieceGap, true},
           {"refusal", [](auto& f) { f.refusal.arm(8, 1, w::kSetDoor); }, {reply(kMachine, 0, 8)}, kPieceGap, false},
           {"refusal of another command",
            [](auto& f) { f.refusal.arm(8, 1, w::kStoreEnrolment); },
            {door_reply},
            kPieceGap,
            true},
           {"split",
            [](auto& f) { f.split_reply.arm(70ms); },
            {Bytes(door_reply.begin(), door_reply.begin() + 5), Bytes(door_reply.begin() + 5, door_reply.end())},
            70ms,
            true},
           {"stray bytes with the reply", [](auto& f) { f.stray_bytes.arm(0ms); }, {with_stray}, kPieceGap, true},
           {"stray bytes later",
            [](auto& f) {
              f.stray_bytes.arm(30ms, 1, Bytes{1, 2});
            },
            {door_reply, Bytes{1, 2}},
            30ms,
            true},
           {"late copy", [](auto& f) { f.late_copy.arm(40ms); }, {door_reply, door_reply}, 40ms, true},
       }) {
    SessionFixture line({terminal(kMachine)});
    c.arm(line.device().faults());
    const auto out = line.send(command_packet(kMachine, w::kSetDoor, 5));
    EXPECT_EQ(out.pieces, c.pieces) << c.name;
    // A gap exists only between pieces, so it is checked only when more than one piece arrived.
    if (out.pieces.size() > 1) {
      EXPECT_EQ(out.gap, c.gap) << c.name;
    }
    EXPECT_EQ(line.device().snapshot().door, c.carried_out ? 5u : 0u) << c.name;
    // The next exchange is clean.
    EXPECT_EQ(line.send(command_packet(kMachine, w::kReadDoor, 0)).pieces,
              std::vector<Bytes>{reply(kMachine, w::kAccepted, c.carried_out ? 5 : 0)})
        << c.name;
  }
}

TEST(FingerprintFaults, RefusesOneBlockOfATransfer) {
  SessionFixture line({terminal(kMachine)});
  // Refusal value 0x77 for any command, once, at block 2: 273 bytes in blocks of 60 stop at the
  // third packet, so blocks 3 and 4 are never sent.
  line.device().faults().refusal.arm(0x77, 1, std::nullopt, 2);
  const auto r = line.write_area(kMachine, w::kWriteCompany, 0, Bytes(273, 1), 60);
  EXPECT_EQ(r.ack, w::kRefused);
  EXPECT_EQ(r.value, 0x77u);
  const auto logged = line.log().packets();
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_EQ(logged.back().block, 2);
}

TEST(FingerprintFaults, DropsTheConnectionAfterKBlocks) {
  SessionFixture line({terminal(kMachine)});
  line.device().fill(10, 0);
  // Blocks 0 and 1 are answered, the third hangs up with no reply, and the fault disarms after
  // firing.
  line.device().faults().drop_after_blocks.arm(2);
  for (std::uint16_t k = 0; k < 2; ++k) {
    EXPECT_FALSE(line.send(command_packet(kMachine, w::kReadAllGeneral, 0, k, 32)).hang_up);
  }
  const auto third = line.send(command_packet(kMachine, w::kReadAllGeneral, 0, 2, 32));
  EXPECT_TRUE(third.hang_up);
  EXPECT_TRUE(third.empty());
  EXPECT_FALSE(line.device().faults().drop_after_blocks.armed());
}

TEST(FingerprintFaults, CountsAboveTheRecordsPadWithEmptyRecords) {
  SessionFixture line({terminal(kMachine)});
  line.device().fill(2, 0);
  // count_above adds 3 to the reported total, so counter 8 gives 2 + 3 = 5, and the last three of
  // the five 16-byte records read are all zeros.
  line.device().faults().count_above = 3;
  EXPECT_EQ(line.command(kMachine, w::kReadCounter, 8).value, 5u);
  const auto all = line.read_area(kMachine, w::kReadAllGeneral, 0, 5 * 16);
  ASSERT_EQ(all.ack, w::kAccepted);
  EXPECT_EQ(all.data[16], 1);  // the second real record
  EXPECT_EQ(Bytes(all.data.begin() + 32, all.data.end()), Bytes(48, 0));
}

}  // namespace
}  // namespace velsim::fingerprint
