// Records read into a file, sixteen at a time in block frames and in real
// time, through the exports against simulated clocks.
#include <sys/stat.h>

#include <cstring>

#include "clock_sim_fixture.h"

namespace pellowif_e2e {
namespace {

using ClockRecordReads = ClockSimFixture;

// What the file callback was handed: "index/total card".
std::vector<std::string>* fileCallbackSeen = nullptr;
void fileCallback(int index, int total, const ClockRecord* record, intptr_t) {
  if (fileCallbackSeen != nullptr) {
    fileCallbackSeen->push_back(std::to_string(index) + "/" + std::to_string(total) + " " + record->card);
  }
}

// The generator's first three records as lines of the file: through the
// stream (order 3) and pass by pass with block frames (order 2).
TEST_F(ClockRecordReads, ReadAllRecordAsFileAppendsOneLinePerRecord) {
  struct Case {
    const char* name;
    unsigned model;
    unsigned id;
    const char* lines;
  };
  const Case cases[] = {
      {"record stream", 547, 1,
       "10000\t20150302070000\t01\t0\t0\t1\r\n"
       "17919\t20150302070101\t01\t0\t1\t2\r\n"
       "25838\t20150302070202\t01\t0\t2\t3\r\n"},
      {"block frames", 735, 2,
       "10000\t20150302070000\t02\t0\t0\t0\r\n"
       "17919\t20150302070101\t02\t1\t1\t1\r\n"
       "25838\t20150302070202\t02\t2\t2\t2\r\n"},
  };
  start({clock(547, 1, 3), clock(735, 2, 3)});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = home() + "records-" + std::to_string(c.id) + ".txt";
    writeText(file, "earlier line\r\n");
    const int h = connect(static_cast<int>(c.id));
    ASSERT_GT(h, 0);
    std::vector<std::string> seen;
    fileCallbackSeen = &seen;
    EXPECT_EQ(PW(ReadAllRecordAsFile)(h, 0, file.c_str(), nullptr, 0, &fileCallback), 3);
    fileCallbackSeen = nullptr;
    EXPECT_EQ(readFile(file), std::string("earlier line\r\n") + c.lines);
    EXPECT_EQ(seen, (std::vector<std::string>{"1/3 10000", "2/3 17919", "3/3 25838"}));
    EXPECT_EQ(readMarkSettling(c.id, 3), 3u);
    EXPECT_TRUE(PW(DisConnectClock)(h));
  }
}

// A file that cannot be written is found out before anything is read.
TEST_F(ClockRecordReads, AnUnwritableFileFailsBeforeAnyRecordIsRead) {
  start({clock(547, 1, 3)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  ASSERT_EQ(::mkdir((home() + "a-folder").c_str(), 0700), 0);
  for (const std::string name : {"missing-folder/records.txt", "a-folder"}) {
    SCOPED_TRACE(name);
    const std::size_t mark = sent().size();
    EXPECT_EQ(PW(ReadAllRecordAsFile)(h, 0, (home() + name).c_str(), nullptr, 0, nullptr), PW_FILE_NOT_WRITABLE);
    EXPECT_TRUE(lineStaysQuiet(mark));
    EXPECT_EQ(clockOnLine(1).snapshot().records.read_mark, 0u);
  }
}

// Sixteen records at most per block; "OVER" goes out only after a block
// that passed its check, and only then does the clock count it read.
TEST_F(ClockRecordReads, BatchReadRecordTakesSixteenAndAcknowledgesGoodBlocks) {
  start({clock(547, 1, 20)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  BatchRecord records[17];
  std::memset(records, 0xA5, sizeof records);
  BatchRecord untouched;
  std::memset(&untouched, 0xA5, sizeof untouched);

  std::size_t mark = sent().size();
  ASSERT_EQ(PW(BatchReadRecord)(h, records, 0), 16);
  EXPECT_EQ(std::memcmp(&records[16], &untouched, sizeof untouched), 0) << "nothing past 16 entries";
  EXPECT_STREQ(records[0].card, "10000");
  EXPECT_STREQ(records[0].dateTime, "20150302070000");
  EXPECT_STREQ(records[15].card, std::to_string(10000 + (15 * 7919) % 50000).c_str());
  const auto over = [](const Bytes& b) { return contains(b, bytes_of("OVER")); };
  EXPECT_TRUE(over(sentAfter(mark, over)));
  EXPECT_EQ(readMarkSettling(1, 16), 16u);

  clockOnLine(1).faults().bad_block_sums.arm(3);
  mark = sent().size();
  EXPECT_EQ(PW(BatchReadRecord)(h, records, 0), -1) << "three blocks with a wrong sum";
  EXPECT_EQ(occurrences(sentAfter(mark), bytes_of("CA2!")), 3u);
  EXPECT_FALSE(over(sentAfter(mark)));
  EXPECT_EQ(clockOnLine(1).snapshot().records.read_mark, 16u);

  EXPECT_EQ(PW(BatchReadRecord)(h, records, 0), 4);
  EXPECT_EQ(PW(BatchReadRecord)(h, records, 0), 0) << "an empty block";
}

// The card text of a record follows the card field and the reader type and
// model the clock named when called, in the stream and in block frames
// alike; a packed code too long for the field shows in hex.
TEST_F(ClockRecordReads, CardTextsFollowTheFieldAndTheReader) {
  using velsim::clocks::CardField;
  struct Case {
    const char* name;
    unsigned model;
    int reader;
    CardField field;  // b0..b7
    const char* card;
    int specialCode;
  };
  const Case cases[] = {
      {"numeric", 547, 1, {0x21, 0x43, 0x05, 0, 0, 0, 0, 0}, "54321", 0},
      {"empty", 547, 1, {0, 0, 0, 0, 0, 0, 0, 0x12}, "00000", 0},
      {"site and card", 547, 0, {0x21, 0x43, 0x05, 0, 0, 0xFF, 0xFF, 0xEF}, "0000054321", 0xEF},
      {"site form for reader 0 whatever b7", 547, 0, {0x21, 0x4B, 0, 0, 0, 0, 0, 0x12}, "0000004B21", 0},
      {"packed: a letter and two digits", 547, 1, {0x21, 0x4B, 0, 0, 0, 0, 0, 0x12}, "K21", 0},
      {"packed: two letters and three digits", 547, 1, {0x23, 0x01, 'B', 'A', 0, 0, 0, 0x23}, "AB123", 0},
      {"packed code too long for the field", 547, 1, {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},
       "1E11111111111111", 0},
      {"hex", 547, 1, {1, 2, 3, 4, 5, 6, 7, 0x80}, "8007060504030201", 0},
      {"special code", 547, 1, {0x21, 0x43, 0x05, 0, 0, 0, 0, 0xFA}, "0000054321", 0xFA},
      {"number layout, card reader", 435, 1, {0x31, 0xD4, 0x00, 0, 0, 0, 0, 0}, "54321", 0},
      {"number layout, reader 0", 435, 0, {0x21, 0x43, 0x05, 0, 0, 0xFF, 0xFF, 0xEF}, "0000054321", 0xEF},
  };
  std::vector<std::shared_ptr<ClockDevice>> clocks;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    clocks.push_back(clock(c.model, static_cast<unsigned>(i + 1), 0, c.reader));
    clocks.back()->store({{c.field, 54321, {2016, 5, 6, 7, 8, 9, 0}, 0x00}});
  }
  start(clocks);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    const int id = static_cast<int>(i + 1);
    const int h = connect(id);
    ASSERT_GT(h, 0);
    std::vector<ClockRecord> streamed;
    const PW_RECORD_CALLBACK take = [](void* self, const ClockRecord* r) {
      static_cast<std::vector<ClockRecord>*>(self)->push_back(*r);
      return BOOL{1};
    };
    EXPECT_EQ(PW(ReadAllRecord)(h, &streamed, take, nullptr), 1);
    streamed.resize(1);
    EXPECT_STREQ(streamed[0].card, c.card);
    EXPECT_STREQ(streamed[0].dateTime, "20160506070809");
    EXPECT_EQ(unpacked(streamed[0].specialCode), c.specialCode);

    // Once the clock took the acknowledgement it forgets that it was read;
    // block frames read the record again.
    ASSERT_EQ(readMarkSettling(static_cast<unsigned>(id), 1), 1u);
    clockOnLine(static_cast<unsigned>(id)).update([](velsim::clocks::ClockState& s) { s.records.read_mark = 0; });
    BatchRecord batch[16]{};
    EXPECT_EQ(PW(BatchReadRecord)(h, batch, 0), 1);
    EXPECT_STREQ(batch[0].card, c.card);
    EXPECT_STREQ(batch[0].dateTime, "20160506070809");
    EXPECT_EQ(unpacked(batch[0].specialCode), c.specialCode);
    EXPECT_TRUE(PW(DisConnectClock)(h));
  }
}

// The real-time poll: "EO" and the ID twice with a check byte; a record
// presented at the reader, then "OVER" once the clock was told to drop it.
TEST_F(ClockRecordReads, RealReadRecordPollsTheClockAndSeesOver) {
  start({clock(547, 1, 0, 0)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  clockOnLine(1).present(54321, 0x20);

  RealRecord record{};
  record.size = sizeof record;
  std::size_t mark = sent().size();
  ASSERT_TRUE(PW(RealReadRecord)(h, 1, &record));
  // 'E' ^ 'O' ^ '0' ^ '1' ^ '0' ^ '1' ^ '!' is 0x2B.
  EXPECT_EQ(text_of(sentAfter(mark)), "EO0101!\x2B");
  EXPECT_EQ(unpacked(record.empty), 0);
  EXPECT_STREQ(record.card, "0000054321");
  EXPECT_EQ(unpacked(record.marked), 1) << "a card of the site form";
  EXPECT_EQ(unpacked(record.state), 0x20);
  EXPECT_EQ(unpacked(record.door), 3);

  ASSERT_TRUE(PW(RealReadRecordBack)(h, 1));
  mark = sent().size();
  std::memset(&record, 0x5A, sizeof record);
  record.size = sizeof record;
  ASSERT_TRUE(PW(RealReadRecord)(h, 1, &record));
  EXPECT_EQ(text_of(sentAfter(mark)), "EO0101!\x2B");
  EXPECT_EQ(unpacked(record.empty), 1) << "the clock answered OVER";
  EXPECT_STREQ(record.card, "");
}

// The library writes no byte past the size the caller put in the record.
TEST_F(ClockRecordReads, RealReadRecordKeepsToTheCallersSize) {
  start({clock(547, 1, 0, 0)});
  const int h = connect(1);
  ASSERT_GT(h, 0);
  clockOnLine(1).present(54321);
  RealRecord record;
  std::memset(&record, 0x5A, sizeof record);
  constexpr int kSize = 12;
  record.size = kSize;
  ASSERT_TRUE(PW(RealReadRecord)(h, 1, &record));
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  for (std::size_t i = kSize; i < sizeof record; ++i) ASSERT_EQ(bytes[i], 0x5A) << "byte " << i;
  EXPECT_EQ(std::string(record.card, 8), "00000543");
}

}  // namespace
}  // namespace pellowif_e2e
