// Faults armed on a clock spoil exactly the next N occasions, each in the
// way a host must notice.
#include <gtest/gtest.h>

#include <functional>

#include "clock_helpers.h"
#include "sim/clock/attendance_record.h"
#include "sim/clock/stream_frames.h"

namespace velsim::clocks {
namespace {
using namespace velsim::clocks::testing;

// A checking clock (order 3) with 20 records, called.
class ClockFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 20 records give the "20" expected in the good CI01 reply and in the stream headers
    // below.
    line.clock().store(generate_records(20, line.clock().snapshot().model));
    ASSERT_TRUE(line.call(1));
  }
  ClockFaults& faults() { return line.clock().faults(); }

  // One clock of model 547 with ID 1.
  TestLine line{{{547, 1}}};
};

TEST_F(ClockFaultsTest, TextRepliesSpoiltOnceThenWhole) {
  struct Case {
    const char* what;
    // A pointer to member lets one loop arm each counter of the same ClockFaults object.
    FaultCounter ClockFaults::*fault;
    std::function<void(const Bytes&)> check;
  };
  // `send` writes checked commands, and this clock answers with a check byte, so the good reply is
  // "20!" plus its XOR.
  const auto good = reply("20", true);
  const std::vector<Case> cases{
      {"silence", &ClockFaults::silent_commands, [](const Bytes& b) { EXPECT_TRUE(b.empty()); }},
      {"NSPT", &ClockFaults::unsupported_replies, [](const Bytes& b) { EXPECT_EQ(b, reply("NSPT", true)); }},
      {"ERROR", &ClockFaults::error_replies, [](const Bytes& b) { EXPECT_EQ(b, reply("ERROR", true)); }},
      {"wrong check byte", &ClockFaults::wrong_check_bytes,
       [&](const Bytes& b) {
         // A wrong check byte keeps the length and every byte before it; only the last byte
         // differs.
         ASSERT_EQ(b.size(), good.size());
         EXPECT_EQ(Bytes(b.begin(), b.end() - 1), Bytes(good.begin(), good.end() - 1));
         EXPECT_NE(b.back(), good.back());
       }},
      {"missing check byte", &ClockFaults::missing_check_bytes,
       [](const Bytes& b) { EXPECT_EQ(b, reply("20", false)); }},
      {"truncated", &ClockFaults::truncated_replies, [](const Bytes& b) { EXPECT_EQ(b, bytes_of("2")); }},
      {"oversized", &ClockFaults::oversized_replies,
       [](const Bytes& b) {
         // Even the oversized reply keeps '!' second to last, so it still ends like a checked text
         // frame.
         EXPECT_GT(b.size(), 4100u);
         EXPECT_EQ(b[b.size() - 2], '!');
       }},
  };
  for (const auto& c : cases) {
    (faults().*c.fault).arm(1);
    SCOPED_TRACE(c.what);
    c.check(line.send("CI01"));
    EXPECT_EQ(line.send("CI01"), good);
  }
}

TEST(ClockFaults, WrongCheckByteFromAClockThatDoesNotCheck) {
  TestLine line{{{735, 1}}};
  ASSERT_TRUE(line.call(1));
  line.clock().faults().wrong_check_bytes.arm(1);
  const auto spoilt = line.send("CI01");
  // Model 735 answers without a check byte, and no records are stored, so the spoilt reply is "0!"
  // plus one added byte. That byte must not be the true XOR of "0!".
  ASSERT_EQ(spoilt.size(), 3u) << "a check byte is added, and it is wrong";
  EXPECT_NE(spoilt.back(), '0' ^ '!');
}

TEST_F(ClockFaultsTest, SilencedCallLeavesTheClockUncalled) {
  faults().silent_commands.arm(1);
  // A silenced CALL gets no answer and leaves no clock called. The next call works because the
  // single armed occasion is used up.
  EXPECT_EQ(line.send("CALL01"), Bytes{});
  EXPECT_EQ(line.session.called(), nullptr);
  EXPECT_TRUE(line.call(1));
}

TEST_F(ClockFaultsTest, WrongAddressInSearchAnswerAndStreamHeader) {
  // Two occasions cover the CALW answer and the first header; both report address 2 instead of the
  // clock's 1. The third reply is correct again.
  faults().wrong_addresses.arm(2);
  EXPECT_EQ(line.send("CALW"), bytes_of("02!"));
  EXPECT_EQ(line.send("CA9"), stream_header(2, 20));
  EXPECT_EQ(line.send("CA9"), stream_header(1, 20));
}

TEST_F(ClockFaultsTest, BlockFramesCutShortOrWithAWrongSum) {
  const auto good = line.send("CA2");
  faults().truncated_blocks.arm(1);
  // A truncated block is the first half of the good frame.
  EXPECT_EQ(line.send("CA2"), Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)));
  faults().bad_block_sums.arm(1);
  const auto wrong = line.send("CA2");
  ASSERT_EQ(wrong.size(), good.size());
  // A bad sum is the good last byte plus one, modulo 256.
  EXPECT_EQ(static_cast<std::uint8_t>(wrong.back() - 1), good.back());
  EXPECT_EQ(line.send("CA2"), good);
}

TEST_F(ClockFaultsTest, StreamHeadersWithWrongCheckOrMarker) {
  faults().bad_header_checks.arm(1);
  auto header = line.send("CA9");
  std::uint8_t x = 0;
  // In a good header the bytes after the 0xAA marker XOR to zero, so a nonzero result shows the
  // spoilt check while the marker stays intact.
  for (std::size_t i = 1; i < header.size(); ++i) x ^= header[i];
  EXPECT_NE(x, 0);
  EXPECT_EQ(header[0], 0xAA);
  // The NAK ends the pending stream, so the next CA9 starts a fresh header.
  line.feed(stream_nak(1));
  faults().bad_header_markers.arm(1);
  header = line.send("CA9");
  EXPECT_NE(header[0], 0xAA);
  line.feed(stream_nak(1));
  EXPECT_EQ(line.send("CA9"), stream_header(1, 20));
}

TEST_F(ClockFaultsTest, StreamBlocksSpoiltTheWayAHostNotices) {
  // Arms the fault, starts the stream and takes the first block with an ACK. The NAK then refuses
  // that block, so the next call streams the same records again.
  const auto block_after = [&](FaultCounter* fault) {
    if (fault) fault->arm(1);
    line.send("CA9");
    const auto code = line.feed(stream_ack(1));
    line.feed(stream_nak(1));
    return code;
  };
  const auto clean = block_after(nullptr);
  // 20 records × 16 data bytes × 2 code bytes = 640, plus the 2-byte sum as 4 code bytes = 644.
  ASSERT_EQ(clean.size(), 20 * 32 + 4u);

  const auto one_bit = block_after(&faults().flipped_bits);
  EXPECT_NE(one_bit, clean);
  const auto corrected = read_stream_block(one_bit, 16);
  ASSERT_TRUE(corrected) << "one flipped bit is corrected";
  EXPECT_TRUE(corrected->sum_matches);

  EXPECT_FALSE(read_stream_block(block_after(&faults().double_flipped_bits), 16)) << "two are not";

  const auto sum = read_stream_block(block_after(&faults().bad_block_sums), 16);
  ASSERT_TRUE(sum);
  EXPECT_FALSE(sum->sum_matches);

  EXPECT_EQ(block_after(&faults().truncated_blocks).size(), clean.size() / 2);

  const auto record_check = read_stream_block(block_after(&faults().wrong_record_checks), 16);
  ASSERT_TRUE(record_check);
  EXPECT_TRUE(record_check->sum_matches) << "the block is whole; one record fails its own check";
  // A good stream record ends with the XOR of its first 15 bytes, so all 16 bytes together XOR to
  // zero; a nonzero result marks the spoilt record.
  std::uint8_t x = 0;
  for (const auto b : record_check->records[0]) x ^= b;
  EXPECT_NE(x, 0);

  // Here the armed count is the number of records sent before the silence: 3 records × 32 code
  // bytes. The next block is clean.
  faults().silence_after_records.arm(3);
  EXPECT_EQ(block_after(nullptr).size(), 3 * 32u) << "three records, then nothing";
  EXPECT_EQ(block_after(nullptr), clean);
}

}  // namespace
}  // namespace velsim::clocks
