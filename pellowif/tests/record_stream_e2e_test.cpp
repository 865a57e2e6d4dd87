// Reading all records through the coded record stream, against simulated
// clocks: the header and every block acknowledged, faults in the header,
// the blocks and the records, and what stays unread on the clock after a
// read that failed.
#include "clock_sim_fixture.h"

namespace pellowif_e2e {
namespace {

using ClockRecordStream = ClockSimFixture;

// What a read delivered to its callback.
struct Delivered {
  std::vector<ClockRecord> records;
  int stopAt = 0;  // the callback answers false for this record (1-based); 0: never
  int estimatedMs = -1;

  // Every record is kept, including the one the callback refuses, so a stop at 5 delivers exactly
  // five.
  static BOOL take(void* self, const ClockRecord* record) {
    auto& d = *static_cast<Delivered*>(self);
    d.records.push_back(*record);
    return d.stopAt == 0 || static_cast<int>(d.records.size()) < d.stopAt;
  }
  static void started(void* self, int ms) { static_cast<Delivered*>(self)->estimatedMs = ms; }
};

// An acknowledgement repeats the ID twice followed by 0x53 twice; the refusal complements every
// byte, 0xAC being ~0x53.
Bytes ack(std::uint8_t id) { return {id, id, 0x53, 0x53}; }
Bytes nak(std::uint8_t id) {
  const auto inv = static_cast<std::uint8_t>(~id);
  return {inv, inv, 0xAC, 0xAC};
}

TEST_F(ClockRecordStream, EveryFaultEndsTheReadWithItsCodeAndNothingUnreadIsLost) {
  using velsim::clocks::ClockFaults;
  struct Case {
    const char* name;
    std::size_t stored;
    void (*arm)(ClockFaults&);
    int stopAt;
    int result;
    std::size_t delivered;
    // 401 records need three: one for the header and one for each block of 400 and of 1; an empty
    // clock sends only the header's.
    std::size_t acks;  // the header's and the blocks'
    std::size_t naks;
    std::size_t readAfter;
  };
  const Case cases[] = {
      {"401 records: blocks of 400 and 1", 401, nullptr, 0, 401, 401, 3, 0, 401},
      {"no records", 0, nullptr, 0, 0, 0, 1, 0, 0},
      {"one flipped bit is corrected", 20, [](ClockFaults& f) { f.flipped_bits.arm(); }, 0, 20, 20, 2, 0, 20},
      {"two flipped bits", 20, [](ClockFaults& f) { f.double_flipped_bits.arm(); }, 0, PW_STREAM_CODE_REJECTED, 0,
       1, 1, 0},
      {"wrong block sum", 20, [](ClockFaults& f) { f.bad_block_sums.arm(); }, 0, PW_STREAM_BLOCK_SUM, 0, 1, 1, 0},
      {"header check wrong once", 20, [](ClockFaults& f) { f.bad_header_checks.arm(1); }, 0, 20, 20, 2, 1, 20},
      {"header check wrong three times", 20, [](ClockFaults& f) { f.bad_header_checks.arm(3); }, 0,
       PW_STREAM_HEADER_CHECK, 0, 0, 3, 0},
      {"header marker wrong three times", 20, [](ClockFaults& f) { f.bad_header_markers.arm(3); }, 0,
       PW_STREAM_HEADER_MARKER, 0, 0, 3, 0},
      {"a record fails its check byte", 20, [](ClockFaults& f) { f.wrong_record_checks.arm(); }, 0,
       PW_STREAM_STOPPED, 1, 1, 1, 0},
      {"the callback stops", 20, nullptr, 5, PW_STREAM_STOPPED, 5, 1, 1, 0},
  };
  std::vector<std::shared_ptr<ClockDevice>> clocks;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    clocks.push_back(clock(547, static_cast<unsigned>(i + 1), cases[i].stored));
  }
  start(clocks);

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const auto id = static_cast<std::uint8_t>(i + 1);
    const int h = connect(id);
    ASSERT_GT(h, 0);
    if (c.arm != nullptr) c.arm(clockOnLine(id).faults());
    Delivered delivered;
    delivered.stopAt = c.stopAt;
    const std::size_t mark = sent().size();
    EXPECT_EQ(PW(ReadAllRecord)(h, &delivered, &Delivered::take, &Delivered::started), c.result);
    EXPECT_EQ(delivered.records.size(), c.delivered);
    // The line is read until the expected counts appear, since the last bytes may still be on
    // their way when the call returns.
    const Bytes line = sentAfter(mark, [&](const Bytes& b) {
      return occurrences(b, ack(id)) >= c.acks && occurrences(b, nak(id)) >= c.naks;
    });
    EXPECT_EQ(occurrences(line, ack(id)), c.acks);
    EXPECT_EQ(occurrences(line, nak(id)), c.naks);
    // The clock's read mark may settle after the call returns, so it is polled until it reaches
    // the expected value.
    EXPECT_EQ(readMarkSettling(id, c.readAfter), c.readAfter);
    EXPECT_TRUE(PW(DisConnectClock)(h));
  }
}

TEST_F(ClockRecordStream, RecordsArriveDecodedInOrderAcrossBlocks) {
  start({clock(547, 1, 401)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  Delivered delivered;
  ASSERT_EQ(PW(ReadAllRecord)(h, &delivered, &Delivered::take, &Delivered::started), 401);
  // The estimate reaches the start callback before any record arrives.
  EXPECT_EQ(delivered.estimatedMs, 15000);
  ASSERT_EQ(delivered.records.size(), 401u);
  for (std::size_t i = 0; i < delivered.records.size(); ++i) {
    ASSERT_EQ(unpacked(delivered.records[i].index), static_cast<int>(i + 1));
    ASSERT_EQ(unpacked(delivered.records[i].total), 401);
  }
  // The generator's first record, and its 401st, the one of the second block.
  const ClockRecord& first = delivered.records.front();
  EXPECT_STREQ(first.card, "10000");
  EXPECT_STREQ(first.dateTime, "20150302070000");
  EXPECT_EQ(unpacked(first.state), 0);
  EXPECT_EQ(unpacked(first.checkError), 0);
  const ClockRecord& last = delivered.records.back();
  // The generator gives record n the card 10000 + (n*7919) % 50000, so n = 400 gives 10000 + 17600
  // = 27600. Records are 61 seconds apart, so 400*61 = 24400 s after 07:00:00 is 13:46:40.
  EXPECT_STREQ(last.card, "27600");
  EXPECT_STREQ(last.dateTime, "20150302134640");
  EXPECT_EQ(unpacked(last.state), 1);
}

// Without a record callback each record goes to the hook of event 7.
TEST_F(ClockRecordStream, WithoutCallbackRecordsGoToTheEventHook) {
  start({clock(547, 1, 3)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  std::vector<std::string> cards;
  // The record arrives through wParam as a pointer, valid only during the call, so the card text
  // is copied out at once.
  const PW_EVENT_HOOK hook = [](void* self, int event, intptr_t wParam) {
    if (event == PW_EVENT_RECORD) {
      static_cast<std::vector<std::string>*>(self)->push_back(reinterpret_cast<const ClockRecord*>(wParam)->card);
    }
  };
  ASSERT_TRUE(PW(ERAsyncSelect)(h, hook, &cards, PW_EVENT_RECORD));
  EXPECT_EQ(PW(ReadAllRecord)(h, nullptr, nullptr, nullptr), 3);
  EXPECT_EQ(cards, (std::vector<std::string>{"10000", "17919", "25838"}));
}

}  // namespace
}  // namespace pellowif_e2e
