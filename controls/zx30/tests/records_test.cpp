// Logs and the user list through the record cache, enrolments, user names
// and on-line records; and the decoders they rest on.
#include <array>

#include "automation/byte_packing.h"
#include "controls/zx30/tests/scripted_transport.h"
#include "controls/zx30/zx30_records.h"

namespace zx30test {
namespace {

using velmora::automation::Int32Array;

// Writes v low byte first into b[at] to b[at + 3]; b must already be that long, since nothing
// grows it. For example, 0x12345678 at 8 gives b[8] = 0x78 and b[11] = 0x12.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// A general record: kind 1 packs the time minute-first, the others year-first.
std::vector<std::uint8_t> generalRecord(std::int32_t kind, std::uint8_t flag, std::uint32_t enroll) {
  // The record is as long as logRecordSize gives for the kind and starts zero-filled, so every
  // field not set below decodes as zero.
  std::vector<std::uint8_t> r(logRecordSize(kind), 0);
  r[0] = flag;
  r[1] = 0xFE;  // verify mode
  r[2] = 0x81;  // in/out mode
  // The decoder test expects byte 7 back as the backup number, 2, for kind 1.
  r[7] = 2;
  if (kind == 1) {
    // Kind 1 keeps the enrolment number in two bytes, low first, at 8 and 9, so only its low 16
    // bits survive; 0xBEEF fits.
    r[8] = static_cast<std::uint8_t>(enroll), r[9] = static_cast<std::uint8_t>(enroll >> 8);
    // Minute-first packing: minute in bits 0-5, hour in bits 6-10, day in bits 11-15, month in
    // bits 16-19 and year from bit 20. A year below 4096 still fits in 32 bits.
    put32(r, 12, (2024u << 20) | (2u << 16) | (29u << 11) | (23u << 6) | 59u);
  } else {
    // Kinds 2 to 4 take a full 32-bit enrolment number at 8, and 77 at 12, which the decoder test
    // reads back as the managed number.
    put32(r, 8, enroll);
    put32(r, 12, 77);
    // Year-first packing: year in bits 0-11, month in bits 12-15, day in bits 16-20, hour in bits
    // 21-25 and minute in bits 26-31. It decodes to the same 2024-02-29 23:59 as the kind 1 form.
    put32(r, 16, 2024u | (2u << 12) | (29u << 16) | (23u << 21) | (59u << 26));
  }
  return r;
}

// Joins one general record per flag and numbers their enrolments from 100 upward, so the i-th
// record carries 100 + i. The cache tests use these numbers to tell which records an iterator
// passed over.
std::vector<std::uint8_t> records(std::int32_t kind, std::initializer_list<std::uint8_t> flags) {
  std::vector<std::uint8_t> all;
  std::uint32_t enroll = 100;
  for (const std::uint8_t f : flags) {
    const auto r = generalRecord(kind, f, enroll++);
    all.insert(all.end(), r.begin(), r.end());
  }
  return all;
}

// Kind 1 gives the verify and in/out modes as signed bytes (0xFE is -2 and 0x81 is -127), while
// kind 3 gives the same bytes unsigned (254 and 129).
TEST(Zx30Decoders, LogRecordsFollowTheKindsPackingAndSignedness) {
  const LogRecord old = decodeLogRecord(1, generalRecord(1, 1, 0xBEEF));
  // The two-byte field of kind 1 still holds 0xBEEF whole.
  EXPECT_EQ(old.enrollNumber, 0xBEEF);
  EXPECT_EQ(old.verifyMode, -2);
  EXPECT_EQ(old.inOutMode, -127);
  EXPECT_EQ(old.backupNumber, 2);
  // Kind 3 keeps all 32 bits of the enrolment number.
  const LogRecord fresh = decodeLogRecord(3, generalRecord(3, 1, 0x12345678));
  EXPECT_EQ(fresh.enrollNumber, 0x12345678);
  EXPECT_EQ(fresh.managedNumber, 77);
  EXPECT_EQ(fresh.verifyMode, 0xFE);
  EXPECT_EQ(fresh.inOutMode, 0x81);
  // Both packings must decode to the same moment.
  for (const LogRecord& r : {old, fresh}) {
    EXPECT_EQ(r.time.year, 2024);
    EXPECT_EQ(r.time.month, 2);
    EXPECT_EQ(r.time.day, 29);
    EXPECT_EQ(r.time.hour, 23);
    EXPECT_EQ(r.time.minute, 59);
  }
  // A short record reads as zero-padded.
  EXPECT_EQ(decodeLogRecord(2, std::vector<std::uint8_t> {1, 5}).verifyMode, 5);
}

// Hex digits are read in pairs and any other character between pairs is skipped. A digit with no
// partner, whether at the end or before a separator, makes a byte by itself. The second argument
// caps how many bytes come out.
TEST(Zx30Decoders, TemplateTextReadsPairsAndStopsAtItsLimitAndEnd) {
  // Case does not matter: "bC" reads as 0xBC.
  EXPECT_EQ(parseTemplateText("0A bC,ff", 10), (std::vector<std::uint8_t> {0x0A, 0xBC, 0xFF}));
  EXPECT_EQ(parseTemplateText("zz1f2", 10), (std::vector<std::uint8_t> {0x1F, 0x02}));  // a final digit alone
  EXPECT_EQ(parseTemplateText("a z", 10), (std::vector<std::uint8_t> {0x0A}));
  // Five pairs are given but the limit of 3 stops the read after three bytes.
  EXPECT_EQ(parseTemplateText("0102030405", 3).size(), 3u);
  // Going the other way, bytes become lowercase pairs joined by single spaces.
  EXPECT_EQ(templateText(std::vector<std::uint8_t> {0x0A, 0xBC}), "0a bc");
  EXPECT_EQ(parseDecimal(" -42"), -42);
  // Text that is not a number reads as 0, not as an error.
  EXPECT_EQ(parseDecimal("x"), 0);
}

// A read of new records sends its block read, then marks the records it read with a 0xA2 command,
// and returns only after a pause that follows the mark.
TEST_F(Zx30ControlTest, NewRecordsAreReadMarkedAndWaitedFor) {
  open(2);
  // The 0xB4 counter query reports 50 new records.
  serial->replies[0xB4] = accepted(50);
  ASSERT_TRUE(control->ReadGeneralLogData(1));
  // The mark is the last command sent: code 0xA2 with param 2.
  const auto marked = calls(Op::command).back();
  ASSERT_EQ(marked.code, 0xA2);
  EXPECT_EQ(marked.param, 2u);
  // The method returns no sooner than about a second after the mark. The upper bound catches a
  // pause that runs far longer.
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                            marked.at);
  EXPECT_GE(waited.count(), 1005);
  EXPECT_LT(waited.count(), 1400);
  const auto read = calls(Op::read);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].code, 0xA1);
  // Kind 2 log records take 20 bytes, so 50 of them give 1000 bytes. That figure is sent as the
  // param and is also the buffer length, and the block size of 1000 is what the scripted transport
  // reports for any kind but 1.
  EXPECT_EQ(read[0].param, 1000u);
  EXPECT_EQ(read[0].length, 1000u);
  EXPECT_EQ(read[0].blockSize, 1000);
}

// The ReadAll methods read from offset 0 and send no mark, and a count of zero fails before any
// block read.
TEST_F(Zx30ControlTest, ReadAllsNeitherMarkNorWaitAndEmptyCountsSendNoRead) {
  open(1);
  serial->replies[0xB4] = accepted(0);
  EXPECT_FALSE(control->ReadSuperLogData(1));
  EXPECT_EQ(error(), kErrNoRecords);
  EXPECT_TRUE(calls(Op::read).empty());

  serial->replies[0xB4] = accepted(3);
  ASSERT_TRUE(control->ReadAllSLogData(1));
  const auto read = calls(Op::read);
  // Super log records are read with code 0xA3.
  EXPECT_EQ(read.back().code, 0xA3);
  EXPECT_EQ(read.back().param, 0u);
  // Three records at 16 bytes each under kind 1 give 48 bytes, read in kind 1's 256-byte blocks.
  EXPECT_EQ(read.back().length, 48u);
  EXPECT_EQ(read.back().blockSize, 256);
  EXPECT_EQ(calls(Op::command).back().param, 7u);  // counter 7; no mark
}

// The same cached read is walked under both layouts: kind 1, with its two-byte enrolment number,
// and kind 3.
TEST_F(Zx30ControlTest, CacheHandsOutItsOwnKindAndFreesPastTheEnd) {
  for (const std::int32_t kind : {1, 3}) {
    SCOPED_TRACE(kind);
    control->CloseCommPort();
    open(kind);
    serial->replies[0xB4] = accepted(3);
    // The 0xA4 reply carries three records flagged 1, 0 and 2, with enrolments 100, 101 and 102.
    serial->replies[0xA4] = accepted(0, records(kind, {1, 0, 2}));
    ASSERT_TRUE(control->ReadAllGLogData(1));
    std::int32_t enroll = 0, verify = 0, year = 0, minute = 0;
    // Management iterators find nothing in a general read.
    EXPECT_FALSE(control->GetSuperLogData(1, &enroll, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr));
    EXPECT_EQ(error(), kErrNoRecords);
    // Null out-pointers are allowed; only the fields given are filled.
    ASSERT_TRUE(control->GetAllGLogData(1, &enroll, &verify, nullptr, &year, nullptr, nullptr, nullptr, &minute));
    EXPECT_EQ(enroll, 100);
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(minute, 59);
    ASSERT_TRUE(control->GetAllGLogData(1, &enroll, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    // The ReadAll iterator skips records whose flag byte is 0.
    EXPECT_EQ(enroll, 102);  // the flag-0 record is passed over
    EXPECT_FALSE(control->GetAllGLogData(1, &enroll, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(error(), kErrNoRecords);
    // Once an iterator has run past the end, the cache is freed, so even the plain iterator finds
    // nothing.
    EXPECT_FALSE(control->GetGeneralLogData(1, &enroll, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr));  // freed
  }
}

// The plain iterator returns flag-0 records as well, which the ReadAll iterator skips.
TEST_F(Zx30ControlTest, PlainIteratorTakesEveryRecordAndAFailedReadEmptiesTheCache) {
  open(2);
  serial->replies[0xB4] = accepted(3);
  serial->replies[0xA4] = accepted(0, records(2, {0, 0, 0}));
  ASSERT_TRUE(control->ReadAllGLogData(1));
  std::int32_t enroll = 0;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(control->GetGeneralLogData(1, &enroll, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr));
  }
  // The fourth call finds the three records used up.
  EXPECT_FALSE(control->GetGeneralLogData(1, &enroll, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(error(), kErrNoRecords);

  // The standing 0xA4 reply still answers, so this read refills the cache.
  ASSERT_TRUE(control->ReadAllGLogData(1));
  // From here on the 0xA4 read gets no transport reply.
  serial->replies[0xA4] = silent();
  EXPECT_FALSE(control->ReadAllGLogData(1));
  EXPECT_EQ(error(), kErrReadFailed);
  // The failed read emptied the cache, so the records read at 304 are gone as well.
  EXPECT_FALSE(control->GetGeneralLogData(1, &enroll, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
}

// The records are read under kind 3 and then walked after the port is reopened as kind 1.
TEST_F(Zx30ControlTest, CachedRecordsKeepTheLayoutTheyWereReadInAfterTheKindChanges) {
  open(3);
  serial->replies[0xB4] = accepted(2);
  serial->replies[0xA4] = accepted(0, records(3, {1, 1}));
  ASSERT_TRUE(control->ReadAllGLogData(1));
  control->CloseCommPort();
  open(1);
  for (const std::int32_t expected : {100, 101}) {
    std::int32_t enroll = 0, verify = 0, year = 0, minute = 0;
    ASSERT_TRUE(control->GetGeneralLogData(1, &enroll, &verify, nullptr, &year, nullptr, nullptr, nullptr, &minute));
    EXPECT_EQ(enroll, expected);
    // Under kind 1 the verify mode would read as -2; the cached records still decode as kind 3.
    EXPECT_EQ(verify, 0xFE);  // unsigned, as kinds 2-4 give it
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(minute, 59);
  }
}

// 0xFFFFFFFF records cannot be buffered, so the read is refused with kErrNoMemory and no block
// read goes out.
TEST_F(Zx30ControlTest, HugeCountsAreRefusedBeforeAnyRead) {
  open(2);
  serial->replies[0xB4] = accepted(0xFFFFFFFFu);
  EXPECT_FALSE(control->ReadAllGLogData(1));
  EXPECT_EQ(error(), kErrNoMemory);
  EXPECT_TRUE(calls(Op::read).empty());
}

// Each kind queries its own number of counters, each answering 2, and the list length is the
// record size times the sum. Each record holds the enable flag at byte 0, the privilege at 1, the
// backup at 3 and the enrolment from byte 4, two bytes wide for kind 1 and four for the others.
TEST_F(Zx30ControlTest, UserListsUseTheKindsRecordsAndCounters) {
  struct Case {
    std::int32_t kind;
    std::size_t counters, length;
    std::vector<std::uint8_t> record;
    std::int32_t enroll;
  };
  const Case cases[] = {
      {1, 2, 6 * 4, {1, 0xFF, 0, 10, 0x34, 0x12}, 0x1234},
      {2, 2, 8 * 4, {1, 0xFF, 0, 10, 0x78, 0x56, 0x34, 0x12}, 0x12345678},
      {4, 3, 8 * 6, {1, 0xFF, 0, 10, 0x78, 0x56, 0x34, 0x12}, 0x12345678},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    control->CloseCommPort();
    open(c.kind);
    serial->replies[0xB4] = accepted(2);
    serial->replies[0x97] = accepted(0, c.record);
    ASSERT_TRUE(control->ReadAllUserID(1));
    // open() cleared the log, so the commands counted here are only the counter queries.
    EXPECT_EQ(calls(Op::command).size(), c.counters);
    // For example, kind 4 has 8-byte records and 3 counters of 2 records each, so 8 × 6 = 48
    // bytes.
    EXPECT_EQ(calls(Op::read).back().param, c.length);
    std::int32_t enroll = 0, backup = 0, privilege = 0, enable = 0;
    ASSERT_TRUE(control->GetAllUserID(1, enroll, backup, privilege, enable));
    EXPECT_EQ(enroll, c.enroll);
    EXPECT_EQ(backup, 10);
    // The privilege byte 0xFF reads back signed, as -1.
    EXPECT_EQ(privilege, -1);
    EXPECT_EQ(enable, 1);
  }
  // A refused list read with value 3 is reported as kErrNoMemory.
  serial->replies[0x97] = refused(3);
  EXPECT_FALSE(control->ReadAllUserID(1));
  EXPECT_EQ(error(), kErrNoMemory);
}

// ---- enrolments ----

TEST_F(Zx30ControlTest, EnrolmentReadsTakeTheKindsSizeAndUnscramble) {
  // length is the block the kind and backup call for; valueIn is what the read must carry in its
  // valueIn field.
  struct Case {
    std::int32_t kind, backup;
    std::size_t length;
    std::uint32_t valueIn;
  };
  // Kind 4 templates take 4208 bytes and those of kinds 1 and 3 take 1836. Backup 11 under kind 2
  // reads a 16-byte password record, and each read carries the backup number as valueIn.
  const Case cases[] = {{4, 1, 4208, 1}, {3, 1, 1836, 1}, {1, 0, 1836, 0}, {2, 11, 16, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    control->CloseCommPort();
    open(c.kind);
    std::vector<std::uint8_t> sent(c.length, 0);
    // Byte 1 holds the privilege in clear, read back as 1.
    sent[1] = 1;
    // A password record keeps its value as a 32-bit number at offset 8.
    if (c.length == 16) put32(sent, 8, 4321);
    serial->replies[0x91] = accepted(0, sent);
    std::int32_t privilege = -1, password = -1;
    Variant data;
    ASSERT_TRUE(control->GetEnrollData(1, 7, c.backup, privilege, data, password));
    EXPECT_EQ(calls(Op::read).back().length, c.length);
    EXPECT_EQ(calls(Op::read).back().valueIn, c.valueIn);
    EXPECT_EQ(privilege, 1);
    if (c.length == 16) {
      EXPECT_EQ(password, 4321);
      // A password read leaves the data Variant empty and returns the value through password.
      EXPECT_TRUE(data.isEmpty());
    } else {
      // A template comes back as an Int32Array of length / 4 entries packing the bytes.
      const auto& array = data.as<Int32Array>();
      EXPECT_EQ(array.size(), c.length / 4);
      const auto bytes = velmora::automation::unpackBytes(array, c.length);
      EXPECT_EQ(bytes[2], 2 ^ 0x3C);  // unscrambled: offset and mask
      // The last byte is zero in the reply, so it unscrambles to its offset's low byte XOR 0x3C.
      // For 1836 bytes that is (1835 & 0xFF) ^ 0x3C = 0x2B ^ 0x3C = 0x17.
      EXPECT_EQ(bytes[c.length - 1], ((c.length - 1) & 0xFF) ^ 0x3C);
    }
  }
  Variant data;
  std::int32_t privilege = 0, password = 0;
  control->CloseCommPort();
  open(1);
  // Kind 1 refuses backup 11 before any exchange, as the empty log shows.
  EXPECT_FALSE(control->GetEnrollData(1, 7, 11, privilege, data, password));
  EXPECT_EQ(error(), kErrInvalidArgument);
  EXPECT_TRUE(log.empty());
}

// On serial, a refusal whose value is 0 is retried, for at most three attempts. A refusal with
// another value, or no reply at all, ends the loop at once, and the network link never retries.
TEST_F(Zx30ControlTest, EnrolmentReadRetriesRefusalsOfZeroOnSerialOnly) {
  struct Case {
    LinkKind link;
    std::deque<Reply> replies;
    bool ok;
    std::int32_t error;
    std::size_t attempts;
  };
  const Case cases[] = {
      {LinkKind::serial, {refused(0), refused(0), accepted()}, true, kErrSuccess, 3},
      {LinkKind::serial, {refused(0), refused(0), refused(0)}, false, kErrRefused, 3},
      {LinkKind::serial, {refused(0), refused(9)}, false, kErrRefused, 2},
      {LinkKind::serial, {refused(0), silent()}, false, kErrReadFailed, 2},
      {LinkKind::network, {refused(0), accepted()}, false, kErrRefused, 1},
  };
  for (const Case& c : cases) {
    control->CloseCommPort();
    open(2, c.link);
    // The queued replies go to whichever link open() selected and are taken before any standing
    // reply.
    selected().once[0x91] = c.replies;
    std::int32_t privilege = 0, password = 0;
    Variant data;
    EXPECT_EQ(control->GetEnrollData(1, 7, 10, privilege, data, password), c.ok);
    EXPECT_EQ(error(), c.error);
    EXPECT_EQ(calls(Op::read).size(), c.attempts);
  }
}

// Each pass writes the block with 0x98 and then stores it with 0x92, whose timeout is 18 s.
// Backups 21 and 22 store under code 20, with 1 or 2 in byte 3. Backups 30 and 31 store under 10
// and 11 as 16-byte password records.
TEST_F(Zx30ControlTest, EnrolmentWritesUseStoreCodesAndBlocks) {
  open(2);
  struct Case {
    std::int32_t backup;
    std::uint32_t storeCode;
    std::size_t length;
    std::uint8_t byte3;
  };
  const Case cases[] = {{0, 0, 1836, 0}, {21, 20, 1836, 1}, {22, 20, 1836, 2}, {11, 11, 16, 0}, {30, 10, 16, 0},
                        {31, 11, 16, 0}};
  // The single entry 0x01020304 packs to the template bytes 04 03 02 01.
  const Variant data(Int32Array {0x01020304});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backup);
    log.clear();
    // The enrolment 0x01020304 is written low byte first from offset 4, hence b[4] = 0x04 and b[7]
    // = 0x01.
    ASSERT_TRUE(control->SetEnrollData(1, 0x01020304, c.backup, 1, data, 99));
    const auto write = calls(Op::write);
    const auto store = calls(Op::command);
    ASSERT_EQ(write.size(), 1u);
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(write[0].code, 0x98);
    EXPECT_EQ(write[0].param, c.storeCode);
    EXPECT_EQ(write[0].valueIn, 0u);
    EXPECT_EQ(store[0].code, 0x92);
    EXPECT_EQ(store[0].param, c.storeCode);
    EXPECT_EQ(store[0].timeoutMs, 18000u);
    ASSERT_EQ(write[0].length, c.length);
    const auto& b = write[0].data;
    EXPECT_EQ(b[1], 1);  // privilege in clear
    EXPECT_EQ(b[4], 0x04);
    EXPECT_EQ(b[7], 0x01);
    if (c.length == 16) {
      // In a password record, byte 0 is 1 and the password 99 sits from offset 8.
      EXPECT_EQ(b[0], 1);
      EXPECT_EQ(b[8], 99);
    } else {
      EXPECT_EQ(b[3], c.byte3);
      EXPECT_EQ(b[0], 0x04 ^ 0x3C);  // scrambled template byte
      EXPECT_EQ(b[8], 0 ^ 8 ^ 0x3C);  // past the array: zero, scrambled
    }
  }
  // Backups 12, 23 and 32 fall outside every accepted range.
  for (const std::int32_t backup : {12, 23, 32}) {
    EXPECT_FALSE(control->SetEnrollData(1, 5, backup, 0, data, 0));
    EXPECT_EQ(error(), kErrInvalidArgument);
  }
}

// Kind 1 refuses backups 11 and 21 and any data that is not an Int32Array, all before any
// exchange. A password backup with an empty Variant still writes.
TEST_F(Zx30ControlTest, EnrolmentWritesOnKindOneAndRefusedArguments) {
  open(1);
  log.clear();
  EXPECT_FALSE(control->SetEnrollData(1, 5, 11, 0, Variant(Int32Array {}), 0));
  EXPECT_FALSE(control->SetEnrollData(1, 5, 21, 0, Variant(Int32Array {}), 0));
  EXPECT_FALSE(control->SetEnrollData(1, 5, 0, 0, Variant(std::string("text")), 0));
  EXPECT_EQ(error(), kErrInvalidArgument);
  EXPECT_TRUE(log.empty());
  ASSERT_TRUE(control->SetEnrollData(1, 0x1234, 10, 5, Variant(), 7));
  const auto b = calls(Op::write).back().data;
  // The 16-byte record holds the enrolment 0x1234 at 4 and 5 and the password 7 at 8.
  EXPECT_EQ(b, (std::vector<std::uint8_t> {1, 0, 1, 0, 0x34, 0x12, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0}));
}

// A pass is one write and one store. A store refused with value 0 repeats the whole pass on
// serial, for at most three passes. A refused write, or a store refused with another value, ends
// at once. A write that gets no reply on a later pass gives kErrCommandFailed.
TEST_F(Zx30ControlTest, WritePassesRetryStoreRefusalsOfZeroOnSerialOnly) {
  struct Case {
    LinkKind link;
    std::deque<Reply> writes, stores;
    bool ok;
    std::int32_t error;
    std::size_t passes;
  };
  const Case cases[] = {
      {LinkKind::serial, {}, {refused(0), refused(0), accepted()}, true, kErrSuccess, 3},
      {LinkKind::serial, {}, {refused(0), refused(0), refused(0)}, false, kErrRefused, 3},
      {LinkKind::serial, {}, {refused(4)}, false, kErrRefused, 1},
      {LinkKind::serial, {refused()}, {}, false, kErrRefused, 1},
      {LinkKind::serial, {accepted(), silent()}, {refused(0)}, false, kErrCommandFailed, 2},
      {LinkKind::network, {}, {refused(0)}, false, kErrRefused, 1},
  };
  for (const Case& c : cases) {
    control->CloseCommPort();
    open(3, c.link);
    selected().once[0x98] = c.writes;
    selected().once[0x92] = c.stores;
    EXPECT_EQ(control->SetEnrollDataWithString(1, 5, 10, 0, "1234"), c.ok);
    EXPECT_EQ(error(), c.error);
    // Every pass rewrites the block, so the writes count the passes.
    EXPECT_EQ(calls(Op::write).size(), c.passes);
  }
}

// Template text is parsed as hex pairs into kind 3's 1836-byte block and scrambled on the way out.
// On the way back it is unscrambled and printed as lowercase pairs.
TEST_F(Zx30ControlTest, TemplateTextGoesInAsPairsAndComesBackLowercase) {
  open(3);
  ASSERT_TRUE(control->SetEnrollDataWithString(1, 5, 0, 1, "0A bC  fF"));
  auto sent = calls(Op::write).back().data;
  ASSERT_EQ(sent.size(), 1836u);
  const auto unscrambled = unscrambledTemplate(sent);
  EXPECT_EQ(unscrambled[0], 0x0A);
  EXPECT_EQ(unscrambled[2], 0xFF);
  // Only three template bytes came from the text, so from offset 8 on every byte is zero.
  for (std::size_t i = 8; i < unscrambled.size(); ++i) ASSERT_EQ(unscrambled[i], 0) << i;

  // A text longer than the template stops at its size.
  std::string text;
  // 4208 pairs are far more than the 1836 bytes kind 3 takes.
  for (int i = 0; i < 4208; ++i) text += "11 ";
  ASSERT_TRUE(control->SetEnrollDataWithString(1, 5, 0, 1, text));
  EXPECT_EQ(calls(Op::write).back().length, 1836u);

  std::vector<std::uint8_t> block(1836, 0);
  // Stored scrambled at offset 0, this unscrambles to 0xAB.
  block[0] = 0xAB ^ 0x3C;
  serial->replies[0x91] = accepted(0, block);
  std::int32_t privilege = 0;
  std::string read;
  ASSERT_TRUE(control->GetEnrollDataWithString(1, 5, 0, privilege, &read));
  // 1836 pairs, each with a trailing space but the last, give 1836 × 3 - 1 = 5507 characters.
  EXPECT_EQ(read.size(), 1836u * 3 - 1);
  EXPECT_EQ(read.substr(0, 9), "ab 3d 3e ");  // bytes 1 and 2: 0 ^ offset ^ mask
  // A null out-string is refused with kErrInvalidArgument.
  EXPECT_FALSE(control->GetEnrollDataWithString(1, 5, 0, privilege, nullptr));
  EXPECT_EQ(error(), kErrInvalidArgument);

  std::vector<std::uint8_t> password(16, 0);
  // Backup 11 reads a password record, and the value -5 at offset 8 comes back as signed decimal
  // text.
  put32(password, 8, static_cast<std::uint32_t>(-5));
  serial->replies[0x91] = accepted(0, password);
  ASSERT_TRUE(control->GetEnrollDataWithString(1, 5, 11, privilege, &read));
  EXPECT_EQ(read, "-5");
}

// ---- names ----

TEST_F(Zx30ControlTest, UserNamesUseTheKindsImageAndBlock) {
  // type is the image type the renderer is asked for; written and read are the block sizes sent
  // and read back.
  struct Case {
    std::int32_t kind;
    int type;
    std::size_t written, read;
  };
  // Kinds 1 and 2 render a type 1 image, 216 bytes in a 220-byte block. Kinds 3 and 4 render type
  // 2, 170 bytes in a 174-byte block, and read 170 bytes back.
  const Case cases[] = {{1, 1, 220, 220}, {2, 1, 220, 220}, {3, 2, 174, 170}, {4, 2, 174, 170}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    control->CloseCommPort();
    open(c.kind, LinkKind::network);
    rendered.clear();
    ASSERT_TRUE(control->SetUserName(1, 77, 2, "Ann"));
    // An empty name calls no renderer and writes an all-zero block, so only "Ann" was rendered.
    ASSERT_TRUE(control->SetUserName(1, 77, 2, ""));
    ASSERT_EQ(rendered.size(), 1u);
    EXPECT_EQ(rendered[0].first, c.type);
    EXPECT_EQ(rendered[0].second, "Ann");
    const auto writes = calls(Op::write);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].code, 0xCB);
    EXPECT_EQ(writes[0].param, 77u);
    EXPECT_EQ(writes[0].valueIn, 2u);
    EXPECT_EQ(writes[0].length, c.written);
    EXPECT_EQ(writes[0].blockSize, static_cast<std::int32_t>(c.written));
    // Byte 0 of the block is 1 and the image starts at offset 4.
    EXPECT_EQ(writes[0].data[0], 1);
    EXPECT_EQ(writes[0].data[4], 0xAB);
    EXPECT_EQ(writes[1].data, std::vector<std::uint8_t>(c.written, 0));

    std::vector<std::uint8_t> block(c.read, 'x');  // no terminator: the text stops at its field
    // Both links get the reply, as open() here chose the network one.
    serial->replies[0xCA] = network->replies[0xCA] = accepted(0, block);
    std::string name;
    ASSERT_TRUE(control->GetUserName(1, 77, 2, &name));
    // The name field holds 12 characters on kinds 1 and 2 and 10 on kinds 3 and 4.
    EXPECT_EQ(name, std::string(c.kind <= 2 ? 12 : 10, 'x'));
    EXPECT_EQ(calls(Op::read).back().length, c.read);
  }
  EXPECT_FALSE(control->GetUserName(1, 77, 2, nullptr));
  EXPECT_EQ(error(), kErrInvalidArgument);
}

// ---- on-line ----

TEST_F(Zx30ControlTest, OnlineStartProcAndCloseSequence) {
  open(3);
  std::int32_t enroll = 0, verify = 0, inOut = 0;
  velmora::automation::AutomationDate date;
  control->EnableDevice(1, true);
  serial->replies[0x81] = refused();
  // With 0x81 refused, this EnableDevice sets kErrRefused.
  control->EnableDevice(1, true);
  // An on-line read before Start fails without changing the last error.
  EXPECT_FALSE(control->GetGLogDataOnlineProc(enroll, verify, inOut, date));
  EXPECT_EQ(error(), kErrRefused);  // unchanged
  serial->replies.erase(0x81);
  EXPECT_FALSE(control->GetGLogDataOnlineStart(0));
  EXPECT_EQ(error(), kErrInvalidArgument);

  log.clear();
  // Start(5) sends three commands: 0x81 with param 0, then 0xA9, then a third with param 1.
  ASSERT_TRUE(control->GetGLogDataOnlineStart(5));
  auto sent = calls(Op::command);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].code, 0x81);
  EXPECT_EQ(sent[0].param, 0u);
  EXPECT_EQ(sent[1].code, 0xA9);
  EXPECT_EQ(sent[2].param, 1u);

  // Nothing has been pushed, so the poll fails with kErrReadFailed.
  EXPECT_FALSE(control->GetGLogDataOnlineProc(enroll, verify, inOut, date));
  EXPECT_EQ(error(), kErrReadFailed);
  std::vector<std::uint8_t> punch(20, 0);
  punch[1] = 3, punch[2] = 1;
  put32(punch, 8, 4242);
  // The on-line record puts verify at byte 1, in/out at byte 2, the enrolment at 8 and a
  // year-first time at 16.
  put32(punch, 16, 2025u | (6u << 12) | (15u << 16) | (8u << 21) | (30u << 26));
  serial->pushed.push_back(punch);
  ASSERT_TRUE(control->GetGLogDataOnlineProc(enroll, verify, inOut, date));
  EXPECT_EQ(enroll, 4242);
  EXPECT_EQ(verify, 3);
  EXPECT_EQ(inOut, 1);
  EXPECT_EQ(date.parts(), (velmora::automation::DateTimeParts {2025, 6, 15, 8, 30, 0, 0}));
  const auto online = calls(Op::online).back();
  EXPECT_EQ(online.machine, 5);
  // The poll asks machine 5 with a 50 ms timeout.
  EXPECT_EQ(online.timeoutMs, 50u);

  // Closing ends on-line reporting over the link it closes, even after
  // SetIPAddress has chosen the other one.
  ASSERT_TRUE(control->SetIPAddress("127.0.0.1", 5005));
  log.clear();
  control->CloseCommPort();
  // All four calls go over serial: the first with a 1000 ms timeout, then 0xAA for machine 5, and
  // the close last.
  ASSERT_EQ(log.size(), 4u);
  for (const Call& c : log) EXPECT_EQ(c.link, LinkKind::serial);
  EXPECT_EQ(log[0].timeoutMs, 1000u);
  EXPECT_EQ(log[1].code, 0xAA);
  EXPECT_EQ(log[1].machine, 5);
  EXPECT_EQ(log[3].op, Op::close);
}

// End is a no-op when on-line reporting has not started. After a failed step it keeps the machine,
// so the next End sends its three commands again, and once that succeeds, further calls do
// nothing.
TEST_F(Zx30ControlTest, OnlineEndKeepsTheMachineWhenAStepFails) {
  open(2);
  EXPECT_TRUE(control->GetGLogDataOnlineEnd());  // not started: nothing to do
  EXPECT_TRUE(log.empty());
  ASSERT_TRUE(control->GetGLogDataOnlineStart(3));
  serial->once[0xAA] = {silent()};
  EXPECT_FALSE(control->GetGLogDataOnlineEnd());
  EXPECT_EQ(error(), kErrCommandFailed);
  log.clear();
  EXPECT_TRUE(control->GetGLogDataOnlineEnd());
  EXPECT_EQ(calls(Op::command).size(), 3u);
  log.clear();
  EXPECT_TRUE(control->GetGLogDataOnlineEnd());
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace zx30test
