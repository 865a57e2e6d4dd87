// Record layouts, the read pointer and the acknowledgements that move it.
#include <gtest/gtest.h>

#include "session_fixture.h"

namespace velsim::panels::testing {
namespace {

namespace w = wire;

const DateTime kNewYearsEve{2024, 12, 31, 23, 59, 59, 2};

TEST(PanelRecordLayouts, PackDateAndTimeBitByBit) {
  // packed_time and older_time agree on the first two bytes and differ in the last two. That is
  // the only difference between the newer and older transaction layouts below.
  EXPECT_EQ(packed_time(kNewYearsEve), (Bytes{0x7F, 0x51, 0xF9, 0x63}));
  EXPECT_EQ(older_time(kNewYearsEve), (Bytes{0x7F, 0x51, 0xC1, 0x31}));
  const auto t = transaction(255, 65534, kNewYearsEve, 0x38, 1);
  // A transaction is a site byte, the card as a big-endian pair (65534 gives 0xFF 0xFE), four time
  // bytes, the code byte and the final argument. single_read_bytes is the same without that last
  // byte, and the older form swaps in older_time.
  EXPECT_EQ(transaction_bytes(t), (Bytes{0xFF, 0xFF, 0xFE, 0x7F, 0x51, 0xF9, 0x63, 0x38, 0x01}));
  EXPECT_EQ(single_read_bytes(t), (Bytes{0xFF, 0xFF, 0xFE, 0x7F, 0x51, 0xF9, 0x63, 0x38}));
  EXPECT_EQ(older_transaction_bytes(t), (Bytes{0xFF, 0xFF, 0xFE, 0x7F, 0x51, 0xC1, 0x31, 0x38, 0x01}));
  // An event is the four time bytes, the code and a trailing byte, which is 0 when event is given
  // only a time and a code.
  EXPECT_EQ(event_bytes(event(kNewYearsEve, 0x85)), (Bytes{0x7F, 0x51, 0xF9, 0x63, 0x85, 0x00}));
}

TEST(PanelRecordLayouts, GeneratedRecordsAreTheSameEveryRunAndOlderPanelsGetNoEvents) {
  // Two calls with the same count and generation must give equal vectors, so generation cannot
  // depend on the clock or on randomness.
  EXPECT_EQ(generate_records(20, Generation::Newer), generate_records(20, Generation::Newer));
  for (const auto& r : generate_records(20, Generation::Older)) EXPECT_EQ(r.kind, Record::Kind::Transaction);
  const auto newer = generate_records(10, Generation::Newer);
  // Index 4 of the newer list is an event. Other tests rely on this when they ask for record {0,
  // 4} or count events after fill.
  EXPECT_EQ(newer[4].kind, Record::Kind::Event);
  EXPECT_EQ(newer[1].when, (DateTime{2015, 3, 2, 7, 1, 1, 1}));
}

TEST_F(PanelSessionTest, SingleReadMovesOnlyWhenAcknowledgedAndPassesOverEvents) {
  newer->add_transaction(1, 100, kNewYearsEve, 0x01);
  ASSERT_TRUE(newer->add_event(kNewYearsEve, 0x30));
  newer->add_transaction(2, 200, kNewYearsEve, 0x02);
  // Single reads return the eight-byte form, which drops the transaction's final byte.
  const auto first = good(1, w::kRecord, single_read_bytes(transaction(1, 100, kNewYearsEve, 0x01)));
  const auto second = good(1, w::kRecord, single_read_bytes(transaction(2, 200, kNewYearsEve, 0x02)));

  EXPECT_EQ(ask(1, w::kRecord), first);
  // The panel answers an acknowledgement with nothing at all. A negative one leaves the same
  // record to be read again.
  EXPECT_TRUE(feed(acknowledgement(1, false)).empty());
  EXPECT_EQ(ask(1, w::kRecord), first) << "a negative acknowledgement moved the pointer";
  EXPECT_TRUE(feed(acknowledgement(1)).empty());
  EXPECT_EQ(ask(1, w::kRecord), second) << "the event was not passed over";
  ask(1, w::kPoll);  // another command in between: the acknowledgement no longer applies
  feed(acknowledgement(1));
  EXPECT_EQ(ask(1, w::kRecord), second);
  feed(acknowledgement(1));
  EXPECT_EQ(ask(1, w::kRecord), good(1, w::kNothingLeft));
  // The pointer is 3 because the two transactions and the event that single reads skipped all lie
  // behind it.
  EXPECT_EQ(newer->snapshot().read_pointer, 3u);
}

TEST_F(PanelSessionTest, NumberedReadsCountTransactionsAndEventsTogetherWithoutAcknowledgement) {
  newer->add_transaction(1, 100, kNewYearsEve, 0x01, 1);
  newer->add_event(kNewYearsEve, 0x72, 1);
  EXPECT_FALSE(older->add_event(kNewYearsEve, 0x72));
  older->add_transaction(3, 300, kNewYearsEve, 0x38);

  // The two data bytes select a record by index. Numbered reads return the full nine-byte form and
  // count events in the same sequence, so index 1 is the event, under its own status.
  EXPECT_EQ(ask(1, w::kRecord, {0, 0}), good(1, w::kRecord, transaction_bytes(transaction(1, 100, kNewYearsEve, 1, 1))));
  EXPECT_EQ(ask(1, w::kRecord, {0, 1}), good(1, w::kEventRecord, event_bytes(event(kNewYearsEve, 0x72, 1))));
  EXPECT_EQ(ask(1, w::kRecord, {0, 2}), good(1, w::kNothingLeft));
  // {1, 0} also asks beyond the two stored records.
  EXPECT_EQ(ask(1, w::kRecord, {1, 0}), good(1, w::kNothingLeft));
  EXPECT_EQ(ask(0, w::kRecord, {0, 0}),
            good(0, w::kRecord, older_transaction_bytes(transaction(3, 300, kNewYearsEve, 0x38))));
  feed(acknowledgement(1));
  // An acknowledgement after numbered reads leaves the read pointer untouched.
  EXPECT_EQ(newer->snapshot().read_pointer, 0u);
}

TEST_F(PanelSessionTest, HolidayListAndModeAreAcknowledgedLikeRecords) {
  EXPECT_EQ(ask(0, w::kSetHoliday, {0x02, 0x29}), good(0, w::kAccepted));
  EXPECT_EQ(ask(0, w::kSetHoliday, {0x12, 0x25}), good(0, w::kAccepted));
  EXPECT_EQ(ask(0, w::kReadHoliday), good(0, w::kReadHoliday, {0x02, 0x29}));
  feed(acknowledgement(0, false));
  // As with records, only a positive acknowledgement moves the holiday pointer.
  EXPECT_EQ(ask(0, w::kReadHoliday), good(0, w::kReadHoliday, {0x02, 0x29}));
  feed(acknowledgement(0));
  EXPECT_EQ(ask(0, w::kReadHoliday), good(0, w::kReadHoliday, {0x12, 0x25}));
  feed(acknowledgement(0));
  EXPECT_EQ(ask(0, w::kReadHoliday), good(0, w::kNothingLeft));
  EXPECT_EQ(ask(0, w::kReadHoliday), good(0, w::kReadHoliday, {0x02, 0x29})) << "the list starts again";

  EXPECT_EQ(ask(1, w::kSetHoliday, {0xC7, 0x9F}), good(1, w::kAccepted));
  EXPECT_EQ(ask(1, w::kReadHoliday), good(1, w::kReadHoliday, {0xC7, 0x9F}));
  EXPECT_EQ(ask(1, w::kClearHolidays), good(1, w::kAccepted));
  // Clearing empties the list, so the first read finds nothing left.
  EXPECT_EQ(ask(1, w::kReadHoliday), good(1, w::kNothingLeft));

  newer->modify([](PanelState& s) { s.mode = 0x00; });
  EXPECT_EQ(ask(1, w::kMode), good(1, w::kMode, {0x00}));
  // Reading the mode leaves the panel awaiting an acknowledgement, and the acknowledgement clears
  // it.
  EXPECT_EQ(newer->snapshot().awaited, AwaitedAck::Mode);
  feed(acknowledgement(1));
  EXPECT_EQ(newer->snapshot().awaited, AwaitedAck::None);
}

}  // namespace
}  // namespace velsim::panels::testing
