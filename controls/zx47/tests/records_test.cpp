// Log records and the user list: read all, then hand out from the cache.
#include "controls/zx47/tests/control_fixture.h"

namespace zx47test {
namespace {

// Packs a time as the terminal sends it: year in bits 0 to 11, month 12 to 15, day 16 to 20, hour
// 21 to 25 and minute 26 to 31. The minute is widened first because 59 << 26 is beyond a 32-bit
// int.
std::uint32_t packedTime(int year, int month, int day, int hour, int minute) {
  return static_cast<std::uint32_t>(year) | (month << 12) | (day << 16) | (hour << 21) |
         (static_cast<std::uint32_t>(minute) << 26);
}

// Stores the packed time low byte first.
void putTime(std::uint8_t* r, std::uint32_t t) {
  for (int i = 0; i < 4; ++i) r[i] = static_cast<std::uint8_t>(t >> (8 * i));
}

// Three general records; the second has flag 0.
std::vector<std::uint8_t> generalRecords() {
  // Each 16-byte general record holds the flag at byte 0, the verify mode at byte 1 as a signed
  // byte, the terminal at 4 and em at 5. The enroll number sits at bytes 8 and 9 low byte first,
  // so 0x39 then 0x30+i gives 0x3039 + 256*i. The time fills bytes 12 to 15.
  std::vector<std::uint8_t> data(48, 0);
  const std::uint8_t flags[] {1, 0, 2};
  for (int i = 0; i < 3; ++i) {
    std::uint8_t* r = data.data() + 16 * i;
    r[0] = flags[i];
    r[1] = 0xFE;  // verify mode -2
    r[4] = 2;     // terminal
    r[5] = static_cast<std::uint8_t>(10 + i);
    r[8] = 0x39;
    r[9] = static_cast<std::uint8_t>(0x30 + i);
    putTime(r + 12, packedTime(2026, 12, 13, 8 + i, 59));
  }
  return data;
}

struct General { std::int32_t t, enroll, em, verify, y, mo, d, h, mi; };

class RecordsTest : public ControlTest {
 protected:
  // Setting all picks GetAllGLogData, which passes over flag-0 records, instead of
  // GetGeneralLogData.
  bool nextGeneral(General& g, bool all = false) {
    return all ? control->GetAllGLogData(kMachine, g.t, g.enroll, g.em, g.verify, g.y, g.mo, g.d, g.h, g.mi)
               : control->GetGeneralLogData(kMachine, g.t, g.enroll, g.em, g.verify, g.y, g.mo, g.d, g.h, g.mi);
  }
  bool nextSuper(std::array<std::int32_t, 12>& s, bool all = false) {
    return all ? control->GetAllSLogData(kMachine, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9],
                                         s[10], s[11])
               : control->GetSuperLogData(kMachine, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9],
                                          s[10], s[11]);
  }
  bool nextUser(std::array<std::int32_t, 5>& u) {
    return control->GetAllUserID(kMachine, u[0], u[1], u[2], u[3], u[4]);
  }
  // Sets a standing reply to every counter query 0xB4, so each counter answers with count.
  void answerCount(std::uint32_t count) { links->serial.replies[0xB4] = accepted(count); }
};

// ReadGeneralLogData asks counter 6, then reads 3 × 16 = 48 bytes with 0xA1, passing the byte
// count, then marks them with 0xA2 param 2. All three records come out in order, flag 0 included,
// and every later call gives kErrNoRecords.
TEST_F(RecordsTest, NewGeneralRecordsAreReadMarkedAndHandedOutInOrder) {
  answerCount(3);
  links->serial.replies[0xA1] = accepted(0, generalRecords());
  ASSERT_TRUE(control->ReadGeneralLogData(2));
  ASSERT_EQ(links->log.size(), 3u);
  EXPECT_EQ(links->log[0].code, 0xB4);
  EXPECT_EQ(links->log[0].param, 6u);
  EXPECT_EQ(links->log[1].code, 0xA1);
  EXPECT_EQ(links->log[1].param, 48u);
  EXPECT_EQ(links->log[1].length, 48u);
  EXPECT_EQ(links->log[1].machine, 2);
  EXPECT_EQ(links->log[2].code, 0xA2);
  EXPECT_EQ(links->log[2].param, 2u);

  General g {};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(nextGeneral(g)) << i;
    EXPECT_EQ(g.t, 2);
    EXPECT_EQ(g.enroll, 0x3039 + 256 * i);
    EXPECT_EQ(g.em, 10 + i);
    EXPECT_EQ(g.verify, -2);
    EXPECT_EQ((std::array {g.y, g.mo, g.d, g.h, g.mi}), (std::array {2026, 12, 13, 8 + i, 59}));
  }
  EXPECT_FALSE(nextGeneral(g));
  EXPECT_EQ(lastError(), kErrNoRecords);
  EXPECT_FALSE(nextGeneral(g));
  EXPECT_EQ(lastError(), kErrNoRecords);
}

// Counters 5, 7, 6 and 8 belong to new management, all management, new general and all general
// records. New-record reads pass the byte count (2 × 16 = 32) and mark with 1 or 2. All-record
// reads pass 0 and do not mark, and setReadMark(false) drops the mark.
TEST_F(RecordsTest, CountsAndReadsOfEachLog) {
  struct Case { const char* name; bool (DZX47V::*read)(std::int32_t); std::uint32_t counter; std::uint8_t code;
                bool marks; std::uint32_t markParam; };
  const Case cases[] {{"ReadSuperLogData", &DZX47V::ReadSuperLogData, 5, 0xA0, true, 1},
                      {"ReadAllSLogData", &DZX47V::ReadAllSLogData, 7, 0xA3, false, 0},
                      {"ReadGeneralLogData", &DZX47V::ReadGeneralLogData, 6, 0xA1, true, 2},
                      {"ReadAllGLogData", &DZX47V::ReadAllGLogData, 8, 0xA4, false, 0}};
  answerCount(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    links->log.clear();
    ASSERT_TRUE(((*control).*c.read)(kMachine));
    ASSERT_EQ(links->log.size(), c.marks ? 3u : 2u);
    EXPECT_EQ(links->log[0].param, c.counter);
    EXPECT_EQ(links->log[1].code, c.code);
    EXPECT_EQ(links->log[1].param, c.marks ? 32u : 0u);
    EXPECT_EQ(links->log[1].length, 32u);
    if (c.marks) {
      EXPECT_EQ(links->log[2].param, c.markParam);
    }
  }
  control->setReadMark(false);
  links->log.clear();
  ASSERT_TRUE(control->ReadGeneralLogData(kMachine));
  EXPECT_TRUE(links->withCode(0xA2).empty());
}

// With 200 records, at least 400 ms (two per record) pass after the mark before the read returns.
TEST_F(RecordsTest, MarkingWaitsTwoMillisecondsPerRecord) {
  answerCount(200);
  ASSERT_TRUE(control->ReadSuperLogData(kMachine));
  const auto mark = links->withCode(0xA2);
  ASSERT_EQ(mark.size(), 1u);
  EXPECT_GE(msBetween(mark[0].at), 400);
}

// A count of 0 gives kErrNoRecords without a read, and a silent counter gives kErrCommandFailed. A
// silent read gives kErrReadFailed with nothing cached, and a refused read gives kErrRefused.
TEST_F(RecordsTest, FailuresOfCountReadAndMark) {
  General g {};
  answerCount(0);
  EXPECT_FALSE(control->ReadGeneralLogData(kMachine));
  EXPECT_EQ(lastError(), kErrNoRecords);
  EXPECT_TRUE(links->withCode(0xA1).empty());

  links->serial.replies[0xB4] = silent();
  EXPECT_FALSE(control->ReadAllGLogData(kMachine));
  EXPECT_EQ(lastError(), kErrCommandFailed);
  EXPECT_TRUE(links->withCode(0xA4).empty());

  answerCount(3);
  links->serial.once[0xA4].push_back(silent());
  EXPECT_FALSE(control->ReadAllGLogData(kMachine));
  EXPECT_EQ(lastError(), kErrReadFailed);
  EXPECT_FALSE(nextGeneral(g));
  links->serial.once[0xA4].push_back(refused());
  EXPECT_FALSE(control->ReadAllGLogData(kMachine));
  EXPECT_EQ(lastError(), kErrRefused);

  // A failed mark leaves the records in the cache.
  links->serial.replies[0xA1] = accepted(0, generalRecords());
  links->serial.once[0xA2].push_back(refused());
  EXPECT_FALSE(control->ReadGeneralLogData(kMachine));
  EXPECT_EQ(lastError(), kErrRefused);
  EXPECT_TRUE(nextGeneral(g));
}

// The all-record iterator skips flag-0 records, so of flags 1, 0 and 2 only em 10 and 12 come out.
// A block whose flags are all zero gives nothing.
TEST_F(RecordsTest, AllRecordIteratorsPassOverInvalidFlags) {
  answerCount(3);
  links->serial.replies[0xA4] = accepted(0, generalRecords());
  ASSERT_TRUE(control->ReadAllGLogData(kMachine));
  General g {};
  ASSERT_TRUE(nextGeneral(g, true));
  EXPECT_EQ(g.em, 10);
  ASSERT_TRUE(nextGeneral(g, true));
  EXPECT_EQ(g.em, 12);
  EXPECT_FALSE(nextGeneral(g, true));
  EXPECT_EQ(lastError(), kErrNoRecords);

  links->serial.replies[0xA4] = accepted(0, std::vector<std::uint8_t>(48, 0));
  ASSERT_TRUE(control->ReadAllGLogData(kMachine));
  EXPECT_FALSE(nextGeneral(g, true));
  EXPECT_EQ(lastError(), kErrNoRecords);
}

// The management fields are taken from the record as follows. s[0] is byte 4, s[1] bytes 8 and 9
// low byte first, s[2] byte 5 and s[3] bytes 10 and 11. s[5] is byte 1 as signed, so 0x85 gives
// -123, and s[6] is byte 7, followed by the time. Byte 6 is never read.
TEST_F(RecordsTest, ManagementRecordFields) {
  std::vector<std::uint8_t> record(16, 0);
  record[0] = 1;
  record[1] = 0x85;  // manipulation -123
  record[4] = 4;
  record[5] = 6;
  record[6] = 9;  // not read
  record[7] = 2;
  record[8] = 0x01;
  record[9] = 0x02;
  record[10] = 0x03;
  record[11] = 0x04;
  putTime(record.data() + 12, packedTime(2025, 1, 31, 23, 0));
  answerCount(1);
  links->serial.replies[0xA3] = accepted(0, record);
  ASSERT_TRUE(control->ReadAllSLogData(kMachine));
  std::array<std::int32_t, 12> s {};
  ASSERT_TRUE(nextSuper(s, true));
  EXPECT_EQ(s, (std::array<std::int32_t, 12> {4, 0x0201, 6, 0x0403, 4, -123, 2, 2025, 1, 31, 23, 0}));
  EXPECT_FALSE(nextSuper(s));
}

// One kind of record is held at a time. After the user list is read, the log iterators find
// nothing; reading the general log then replaces the user list, and GetGeneralLogData hands out
// from it.
TEST_F(RecordsTest, IteratorsOfAnotherKindFindNothing) {
  answerCount(2);
  ASSERT_TRUE(control->ReadAllUserID(kMachine));
  General g {};
  std::array<std::int32_t, 12> s {};
  EXPECT_FALSE(nextGeneral(g));
  EXPECT_EQ(lastError(), kErrNoRecords);
  EXPECT_FALSE(nextSuper(s, true));
  EXPECT_EQ(lastError(), kErrNoRecords);
  std::array<std::int32_t, 5> u {};
  EXPECT_TRUE(nextUser(u));  // the user list is still there

  ASSERT_TRUE(control->ReadAllGLogData(kMachine));
  EXPECT_FALSE(nextUser(u));
  EXPECT_FALSE(nextSuper(s));
  EXPECT_TRUE(nextGeneral(g));
}

// 0x10000000 records of 16 bytes would need 4 GiB, more than one transfer, so kErrNoMemory is
// given before any read. Two user counters of 0x80000000 sum to 2^32, which is refused the same
// way.
TEST_F(RecordsTest, CountsBeyondOneTransferGiveError7WithoutReading) {
  answerCount(0x10000000);  // 16 bytes each: 4 GiB
  EXPECT_FALSE(control->ReadAllGLogData(kMachine));
  EXPECT_EQ(lastError(), kErrNoMemory);
  links->serial.replies[0xB4] = accepted(0x80000000);  // users: 0x80000000 + 0x80000000 must not wrap
  EXPECT_FALSE(control->ReadAllUserID(kMachine));
  EXPECT_EQ(lastError(), kErrNoMemory);
  EXPECT_TRUE(links->withCode(0xA4).empty());
  EXPECT_TRUE(links->withCode(0x97).empty());
}

// The user list sums counters 3 and 4 (1 + 1 = 2 users) and reads 2 × 6 = 12 bytes with 0x97. Each
// 6-byte record gives the enroll number from bytes 4 and 5 low byte first, then byte 2, byte 3,
// byte 1, and byte 0 as signed, so 0xFF at byte 0 gives -1.
TEST_F(RecordsTest, UserListSumsItsCountersAndDecodesItsRecords) {
  links->serial.replies[0xB4] = accepted(1);
  links->serial.replies[0x97] = accepted(0, {0xFF, 0x01, 7, 10, 0x34, 0x12, 1, 0, 8, 2, 0xFF, 0xFF});
  ASSERT_TRUE(control->ReadAllUserID(kMachine));
  auto counters = links->withCode(0xB4);
  ASSERT_EQ(counters.size(), 2u);
  EXPECT_EQ(counters[0].param, 3u);
  EXPECT_EQ(counters[1].param, 4u);
  EXPECT_EQ(links->withCode(0x97).at(0).param, 12u);
  std::array<std::int32_t, 5> u {};
  ASSERT_TRUE(nextUser(u));
  EXPECT_EQ(u, (std::array<std::int32_t, 5> {0x1234, 7, 10, 1, -1}));
  ASSERT_TRUE(nextUser(u));
  EXPECT_EQ(u, (std::array<std::int32_t, 5> {0xFFFF, 8, 2, 0, 1}));
  EXPECT_FALSE(nextUser(u));

  // After 0x0913 is learnt, counter 9 joins the sum: 3 users, so 18 bytes.
  learnKind(0x0913);  // DeviceKind 202 counts counter 9 too
  ASSERT_TRUE(control->ReadAllUserID(kMachine));
  EXPECT_EQ(links->withCode(0xB4).size(), 3u);
  EXPECT_EQ(links->withCode(0xB4).back().param, 9u);
  EXPECT_EQ(links->withCode(0x97).at(0).param, 18u);
}

// A failed counter stops the list at once. Accepted then silent makes two queries, and a refused
// first counter makes one more, bringing the log to three.
TEST_F(RecordsTest, UserListStopsAtAFailedCounter) {
  links->serial.once[0xB4] = {accepted(5), silent()};
  EXPECT_FALSE(control->ReadAllUserID(kMachine));
  EXPECT_EQ(lastError(), kErrCommandFailed);
  EXPECT_TRUE(links->withCode(0x97).empty());

  links->serial.once[0xB4] = {refused(), accepted(5)};
  EXPECT_FALSE(control->ReadAllUserID(kMachine));
  EXPECT_EQ(lastError(), kErrRefused);
  EXPECT_EQ(links->withCode(0xB4).size(), 3u);

  // A user list read that fails, silent or refused, gives error 7 and leaves nothing to hand out.
  answerCount(1);
  links->serial.once[0x97] = {silent(), refused(1)};
  std::array<std::int32_t, 5> u {};
  // Each pass takes the next queued reply, silent first and then refused.
  for (const char* how : {"silent", "refused"}) {
    SCOPED_TRACE(how);
    EXPECT_FALSE(control->ReadAllUserID(kMachine));
    EXPECT_EQ(lastError(), kErrNoMemory);
    EXPECT_FALSE(nextUser(u));
  }
}

}  // namespace
}  // namespace zx47test
