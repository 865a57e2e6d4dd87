// Reading a clock's records: one at a time as text, sixteen at a time in
// block frames, all at once in the record stream, by position, and in real
// time; the read mark moves only for what the host took.
#include <gtest/gtest.h>

#include "clock_helpers.h"
#include "sim/clock/attendance_record.h"
#include "sim/clock/stream_frames.h"

namespace velsim::clocks {
namespace {
using namespace velsim::clocks::testing;

// The fixed moment whose 24 03 05 07 08 09 fields appear in the expected texts and record bytes
// below.
const DateTime kMoment{2024, 3, 5, 7, 8, 9, 2};

AttendanceRecord record_of(const ClockModel& model, std::uint64_t card, std::uint8_t state = 0x12) {
  return make_record(model, card, kMoment, state);
}

TEST(ClockSingleRecords, TextFormsByGenerationAndReader) {
  struct Case {
    ClockModel model;
    std::string text;
  };
  // The model number, its second field and its version select the text form. For example, 427
  // writes card 123456 as hex 1E240, and 384 with 0 pads it to 10 decimal digits.
  const std::vector<Case> cases{
      {{384, 1, "1.30"}, "24030507081" "0000000000123456"},
      {{384, 0, "1.30"}, "24030507081" "0000123456"},
      {{547, 1, "2.10"}, "20240305070809" "12," "0000000000123456"},
      {{427, 1, "1.0"}, "24030507081" "000000000001E240"},
  };
  for (const auto& c : cases) {
    auto clock = std::make_shared<ClockDevice>(1, c.model);
    clock->store({record_of(c.model, 123456)});
    LineSession session({clock}, "test");
    session.feed(command("CALL01"));
    // Only the prefix is compared; what follows the card is left unchecked.
    EXPECT_EQ(text_of(session.feed(command("CB"))).substr(0, c.text.size()), c.text) << c.model.number;
  }
}

TEST(ClockSingleRecords, NextAgainAndOverMoveTheReadMark) {
  TestLine line{{{735, 1}}};
  line.clock().store(generate_records(2, line.clock().snapshot().model));
  ASSERT_TRUE(line.call(1));
  // CB gives the next record and CA repeats it. CA1 returns a different record, after which CB
  // finds none left and answers OVER, and CI01 counts 0.
  EXPECT_EQ(line.send("CI01"), reply("2", false));
  const auto first = line.send("CB");
  EXPECT_EQ(line.send("CA"), first) << "again: the same record";
  const auto second = line.send("CA1");
  EXPECT_NE(second, first);
  EXPECT_EQ(line.send("CB"), reply("OVER", false));
  EXPECT_EQ(line.send("CI01"), reply("0", false));
  // CJ discards the records already read, which empties the store.
  EXPECT_EQ(line.send("CJ"), reply("#OK", false));
  EXPECT_TRUE(line.clock().snapshot().records.stored.empty()) << "read records are discarded";
}

class ClockBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    line.clock().store(generate_records(20, line.clock().snapshot().model));
    ASSERT_TRUE(line.call(1));
  }
  std::size_t read_mark() { return line.clock().snapshot().records.read_mark; }

  TestLine line{{{547, 1}}};
};

TEST_F(ClockBlocks, OverAcknowledgesABlockAndMovesTheReadMark) {
  const auto stored = line.clock().snapshot().records.stored;
  const auto first = line.send("CA2");
  // 16 records of 16 bytes, plus the count byte in front and the sum byte at the end.
  ASSERT_EQ(first.size(), 16 * 16 + 2u);
  EXPECT_EQ(first[0], 16);
  const auto r0 = stored_record_bytes(stored[0]);
  // Bytes 1 to 16 are the first stored record in its stored form.
  EXPECT_EQ(Bytes(first.begin() + 1, first.begin() + 17), Bytes(r0.begin(), r0.end()));
  EXPECT_EQ(r0[15], 0x20) << "stored records end with the century";
  EXPECT_EQ(line.send("CA2"), first) << "not acknowledged: the same block again";
  EXPECT_EQ(read_mark(), 0u);
  // OVER acknowledges the block just sent, moving the mark by 16, so the next CA2 holds the
  // remaining 4.
  const auto second = line.feed(concat(bytes_of("OVER"), command("CA2")));
  ASSERT_EQ(second.size(), 4 * 16 + 2u);
  EXPECT_EQ(second[0], 4);
  EXPECT_EQ(read_mark(), 16u);
  // CA3 resends the block before the last one, and acknowledging it leaves the mark where it was.
  EXPECT_EQ(line.send("CA3"), first) << "the block before the last one";
  line.feed(bytes_of("OVER"));
  EXPECT_EQ(read_mark(), 16u) << "reading back does not move the mark";
  line.send("CA2");
  line.feed(bytes_of("OVER"));
  // Once all 20 are acknowledged, a read gives a zero count and a zero sum.
  EXPECT_EQ(line.send("CA2"), (Bytes{0x00, 0x00})) << "an empty block";
  EXPECT_EQ(read_mark(), 20u);
}

TEST_F(ClockBlocks, RecordsByPositionAsHexTextWithXor) {
  const auto answer = text_of(line.send("CA500010002"));
  // Two records of 64 hex characters each, then 2 characters of XOR.
  ASSERT_EQ(answer.size(), 2 * 64 + 2u);
  std::uint8_t x = 0;
  for (std::size_t i = 0; i < 128; ++i) x ^= static_cast<std::uint8_t>(answer[i]);
  // The trailing hex value is the XOR of the 128 record characters.
  EXPECT_EQ(std::stoul(answer.substr(128), nullptr, 16), x);
  const auto second = stream_record_bytes(line.clock().snapshot().records.stored[1]);
  EXPECT_EQ(std::stoul(answer.substr(0, 2), nullptr, 16), second[0]);
  EXPECT_EQ(answer.substr(32, 32), std::string(32, 'F')) << "16-byte records are filled up to 32";
  // Positions count from 0 (0001 returned stored[1]). Position 0x13 = 19 plus two records needs
  // index 20, past the 20 stored.
  EXPECT_EQ(line.send("CA500130002"), reply("ERROR", true)) << "beyond the stored records";
}

class ClockStream : public ::testing::Test {
 protected:
  // Records are stored in the constructor, so each test makes its own call to ID 0x21.
  ClockStream() { line.clock().store(generate_records(401, line.clock().snapshot().model)); }
  std::size_t read_mark() { return line.clock().snapshot().records.read_mark; }

  TestLine line{{{547, 0x21}}};
};

TEST_F(ClockStream, FourHundredAndOneRecordsComeAsTwoAcknowledgedBlocks) {
  ASSERT_TRUE(line.call(0x21));
  EXPECT_EQ(line.send("CA9"), stream_header(0x21, 401));
  const auto stored = line.clock().snapshot().records.stored;
  // The first ACK starts the data: the first block carries 400 of the 401 records.
  const auto first = read_stream_block(line.feed(stream_ack(0x21)), 16);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->records.size(), 400u);
  EXPECT_TRUE(first->sum_matches);
  const auto r0 = stream_record_bytes(stored[0]);
  EXPECT_EQ(first->records[0], Bytes(r0.begin(), r0.end()));
  std::uint8_t x = 0;
  for (std::size_t i = 0; i < 15; ++i) x ^= r0[i];
  EXPECT_EQ(r0[15], x) << "stream records end with their XOR";
  // The mark moves only when the next ACK confirms the block, reaching 400 and then 401.
  EXPECT_EQ(read_mark(), 0u) << "nothing is read before the host acknowledges it";

  const auto second = read_stream_block(line.feed(stream_ack(0x21)), 16);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->records.size(), 1u);
  EXPECT_EQ(read_mark(), 400u);
  EXPECT_EQ(line.feed(stream_ack(0x21)), Bytes{});
  EXPECT_EQ(read_mark(), 401u);
  // A new stream after everything was read has a zero count, and its ACK brings no block.
  EXPECT_EQ(line.send("CA9"), stream_header(0x21, 0));
  EXPECT_EQ(line.feed(stream_ack(0x21)), Bytes{}) << "no records: no block";
}

TEST_F(ClockStream, ARefusedBlockStaysUnread) {
  ASSERT_TRUE(line.call(0x21));
  line.send("CA9");
  line.feed(stream_ack(0x21));
  // The NAK gets no reply and leaves the mark at 0, so all 401 records are sent again.
  EXPECT_EQ(line.feed(stream_nak(0x21)), Bytes{});
  EXPECT_EQ(read_mark(), 0u);
  EXPECT_EQ(line.send("CA9"), stream_header(0x21, 401)) << "the next read starts over";
  line.feed(stream_ack(0x21));
  // The count is still 401 because nothing was acknowledged before CI01 cut the stream.
  EXPECT_EQ(line.send("CI01"), reply("401", true)) << "another command ends the stream unacknowledged";
}

TEST(ClockWideStream, WideModelsSendThirtyTwoByteRecords) {
  // With 3 as its second field, this model's stream records are 32 data bytes.
  const ClockModel model{547, 3, "2.10"};
  auto clock = std::make_shared<ClockDevice>(0x0200, model);
  clock->store({record_of(model, 0xABCDE, 0x21)});
  LineSession session({clock}, "test");
  session.feed(command("CALL0200"));
  EXPECT_EQ(session.feed(command("CA9")), stream_header(0x0200, 1));
  const auto block = read_stream_block(session.feed(stream_ack(0x0200)), 32);
  ASSERT_TRUE(block);
  ASSERT_EQ(block->records.size(), 1u);
  const auto& r = block->records[0];
  EXPECT_EQ(r[0], 2) << "record type";
  // The moment sits at bytes 9–14 in the same 24 03 05 07 08 09 form, card 0xABCDE at bytes 21–23,
  // and the state 0x21 at byte 28.
  EXPECT_EQ(Bytes(r.begin() + 9, r.begin() + 15), (Bytes{0x24, 0x03, 0x05, 0x07, 0x08, 0x09}));
  EXPECT_EQ(Bytes(r.begin() + 21, r.begin() + 24), (Bytes{0x0A, 0xBC, 0xDE}));
  EXPECT_EQ(r[28], 0x21);
  EXPECT_TRUE(block->sum_matches);
}

TEST(ClockRealTime, PolledRecordsWaitUntilTakenAndStoredFormsGoAtOnce) {
  TestLine line{{{547, 1}}};
  // The presented card 1234567 carries the state 0x31.
  line.clock().present(1234567, 0x31);
  const auto polled = text_of(line.send("EO0101"));
  ASSERT_EQ(polled.size(), 32u);
  // The card's decimal digits go in pairs, lowest first: 1234567 becomes 67 45 23 01, followed by
  // zero pairs.
  EXPECT_EQ(polled.substr(0, 16), "6745230100000000") << "card field b0..b7";
  EXPECT_EQ(polled.substr(28, 2), "31") << "state";
  // EO repeats the same record until EW takes it; after that it answers OVER.
  EXPECT_EQ(text_of(line.send("EO0101")), polled) << "not yet taken";
  line.send("EW0101");
  EXPECT_EQ(line.send("EO0101"), reply("OVER", true));

  line.clock().present(42);
  // Card 42 with the default state; the stored form comes at once, 42 lowest pair first as "4200",
  // and a repeat answers OVER.
  const auto stored = text_of(line.send("CNGA100ff01fe"));
  ASSERT_EQ(stored.size(), 34u);
  EXPECT_EQ(stored.substr(0, 4), "4200");
  EXPECT_EQ(line.send("CNGA100ff01fe"), reply("OVER", true));
  EXPECT_EQ(line.clock().snapshot().records.stored.size(), 2u) << "presented cards are stored as well";
}

}  // namespace
}  // namespace velsim::clocks
