// Record forms decoded and written as record lines.
#include <gtest/gtest.h>

#include "sim/card/record.h"
#include "termlink/records/punch.h"
#include "termlink/records/record_line.h"

namespace termlink::records {
namespace {

// Card 806157 punched at 8:05:30 on 18 April 2007 on machine 1.
const velsim::PunchRecord kPunch{806157, {2007, 4, 18, 8, 5, 30, 0}, 1, 0};

// Encodes the simulator's punch as a new-type record and decodes it back, so each test starts from
// the bytes a terminal would send.
Punch decodedNew(const velsim::PunchRecord& r) { return decodeNewTypeRecord(velsim::encode_new_type_record(r)); }

TEST(RecordLine, TheFourLayoutsAndAnyOtherFormatAsZero) {
  const Punch p = decodedNew(kPunch);
  const std::string card = cardText(p.card, 10);
  struct Case { int format; const char* line; };
  // Card text is ten digits (0000806157), time HH:MM, date YYYYMMDD and machine two digits.
  // Formats 0 to 3 differ only in the order of card, time and date, with the machine always last.
  // Formats 7 and -1 expect the format 0 order.
  for (const auto c : {Case{0, "000080615708:052007041801"}, Case{1, "00008061572007041808:0501"},
                       Case{2, "2007041808:05000080615701"}, Case{3, "08:05200704180000806157" "01"},
                       Case{7, "000080615708:052007041801"}, Case{-1, "000080615708:052007041801"}}) {
    EXPECT_EQ(recordLine(p, c.format, card, machineText(p.adjustedMachine())), c.line) << "FORMAT " << c.format;
  }
}

TEST(RecordLine, CardWidthFromTheCardWidthCode) {
  struct Case { int code; int width; };
  // Codes 2, 5 and 6 give six digits and 3 and 8 give eight; every other code listed, 255
  // included, falls back to ten.
  for (const auto c : {Case{2, 6}, Case{5, 6}, Case{6, 6}, Case{3, 8}, Case{8, 8}, Case{4, 10}, Case{0, 10},
                       Case{9, 10}, Case{255, 10}}) {
    EXPECT_EQ(cardWidthOfCode(c.code), c.width) << c.code;
  }
  EXPECT_EQ(cardText(806157, 6), "806157");
  EXPECT_EQ(cardText(12, 8), "00000012");
  // Padding adds leading zeros but never drops digits. With the third argument true, only the last
  // width digits stay, so 4294967295 at width 6 becomes 967295.
  EXPECT_EQ(cardText(4294967295u, 6), "4294967295") << "never cut";
  EXPECT_EQ(cardText(4294967295u, 6, true), "967295") << "unless asked";
}

TEST(RecordLine, MachineNumberAdjustedByTheFlagByteAndCutToTwoDigits) {
  struct Case { int machine; std::uint8_t flag; const char* jh; };
  // Flag 0x40 adds 30 and 0x80 adds 60. 0xC0 gives the same 65 as 0x80, and the low bits 0x3F
  // change nothing. The sum keeps its last two digits: 70 + 30 = 100 prints 00, and 255 + 60 = 315
  // prints 15.
  for (const auto c : {Case{5, 0x00, "05"}, Case{5, 0x40, "35"}, Case{5, 0x80, "65"}, Case{5, 0xC0, "65"},
                       Case{5, 0x3F, "05"}, Case{99, 0x00, "99"}, Case{70, 0x40, "00"}, Case{255, 0x80, "15"}}) {
    auto r = kPunch;
    r.machine = static_cast<std::uint8_t>(c.machine);
    r.flag = c.flag;
    EXPECT_EQ(machineText(decodedNew(r).adjustedMachine()), c.jh) << c.machine << " flag " << int(c.flag);
  }
}

TEST(RecordLine, DcStatusIsBothNibblesInDecimal) {
  // Each nibble prints as its own decimal number and the two are joined, so 0x1A gives 1 then 10,
  // that is 110.
  EXPECT_EQ(dcStatus(0x12), "12");
  EXPECT_EQ(dcStatus(0x1A), "110");
  EXPECT_EQ(dcStatus(0xFF), "1515");
  EXPECT_EQ(dcStatus(0x00), "00");
}

TEST(RecordLine, MachineTextOfALanAddress) {
  // The last octet keeps two digits: 100 gives 00 and 5 gives 05. An empty address gives the
  // single digit 0.
  EXPECT_EQ(machineTextOfAddress("192.168.1.23"), "23");
  EXPECT_EQ(machineTextOfAddress("127.0.1.5"), "05");
  EXPECT_EQ(machineTextOfAddress("10.0.0.100"), "00");
  EXPECT_EQ(machineTextOfAddress(""), "0");
}

TEST(Punches, NewTypeRecordDecodesEveryField) {
  // Machine 200 and flag 0x1A stay raw in the Punch; the flag is applied only through
  // adjustedMachine.
  auto r = kPunch;
  r.time = {2063, 12, 31, 23, 59, 59, 0};
  r.machine = 200;
  r.flag = 0x1A;
  const Punch p = decodedNew(r);
  EXPECT_EQ(p.card, 806157u);
  EXPECT_EQ((std::vector<int>{p.year, p.month, p.day, p.hour, p.minute, p.second}),
            (std::vector<int>{2063, 12, 31, 23, 59, 59}));
  EXPECT_EQ(p.machine, 200);
  EXPECT_EQ(p.flag, 0x1A);
}

TEST(Punches, OldTypeRecordsOfBothSizes) {
  auto r = kPunch;
  r.card = 54321;
  r.machine = 27;
  r.flag = 0x80;
  for (int cardLen : {6, 10}) {
    const auto bytes = velsim::encode_old_type_record(r, cardLen);
    // oldTypeRecordSize answers for card lengths 6 and 10 and is empty for 8 and 0.
    ASSERT_EQ(oldTypeRecordSize(cardLen), bytes.size());
    const Punch p = decodeOldTypeRecord(bytes);
    EXPECT_EQ(p.card, 54321u) << cardLen;
    EXPECT_EQ((std::vector<int>{p.year, p.month, p.day, p.hour, p.minute}), (std::vector<int>{2007, 4, 18, 8, 5}));
    EXPECT_EQ(p.machine, 27);
    // 27 plus 60 for flag 0x80 gives 87.
    EXPECT_EQ(p.adjustedMachine(), 87);
  }
  EXPECT_FALSE(oldTypeRecordSize(8));
  EXPECT_FALSE(oldTypeRecordSize(0));
}

TEST(Punches, OldTypeRealtimeRecordNeedsAPlausibleDate) {
  Punch p{1, 2007, 4, 18, 8, 5, 0, 1, 0};
  EXPECT_TRUE(plausibleRealtimeRecord(p));
  // Each spoiler moves one field just outside the accepted range.
  for (auto spoil : std::vector<void (*)(Punch&)>{[](Punch& q) { q.year = 2004; }, [](Punch& q) { q.month = 0; },
                                                  [](Punch& q) { q.month = 13; }, [](Punch& q) { q.day = 0; },
                                                  [](Punch& q) { q.day = 32; }, [](Punch& q) { q.hour = 24; },
                                                  [](Punch& q) { q.minute = 60; }}) {
    Punch q = p;
    spoil(q);
    EXPECT_FALSE(plausibleRealtimeRecord(q));
  }
  EXPECT_EQ(realtimeOldLine(p, "000001", "01"), "000001200704180805" "01");
}

// year, month, day, hour, minute, second, kind, card (4), sign/form, amount (3), terminal (2)
std::vector<std::uint8_t> canteen(std::uint8_t form, std::uint8_t a, std::uint8_t b, std::uint8_t c,
                                  std::uint8_t t1, std::uint8_t t2, std::uint8_t kind = 5) {
  // The year byte counts from 2000 (7 gives 2007). The card bytes 0x00 0x0C 0x4D 0x0D read
  // big-endian as 806157.
  return {7, 4, 18, 12, 30, 45, kind, 0x00, 0x0C, 0x4D, 0x0D, form, a, b, c, t1, t2};
}

TEST(Canteen, RecordLinesByAmountFormAndTerminalBytes) {
  struct Case { std::vector<std::uint8_t> bytes; const char* line; };
  // Form 43 ('+') prints a plus sign; 45 and 0 print a minus. Terminal bytes 0x01 0x02 give 258,
  // but a pair with one 0xFF byte keeps only the other byte (0xFF 0x09 gives 9). With the form's
  // top bit set, 003 fills the middle field.
  const Case cases[] = {
      {canteen(43, 0x01, 0x86, 0xA0, 0x00, 0x07), "5 0000806157 000 +100000 20070418 12:30:45 0007"},
      {canteen(43 | 0x80, 3, 0x01, 0xF4, 0xFF, 0x09), "5 0000806157 003 +001500 20070418 12:30:45 0009"},
      {canteen(45, 0x00, 0x00, 0x05, 0x02, 0xFF), "5 0000806157 000 -000005 20070418 12:30:45 0002"},
      {canteen(0, 0x00, 0x00, 0x05, 0x01, 0x02), "5 0000806157 000 -000005 20070418 12:30:45 0258"},
  };
  for (const auto& c : cases) {
    const auto record = decodeCanteenRecord(c.bytes);
    ASSERT_TRUE(record) << c.line;
    EXPECT_EQ(canteenLine(*record), c.line);
  }
  // Kind 5 decodes; kind 3, or a year byte of 4 (2004), gives nothing.
  EXPECT_FALSE(decodeCanteenRecord(canteen(43, 0, 0, 1, 0, 1, 3))) << "kind 3";
  auto old = canteen(43, 0, 0, 1, 0, 1);
  old[0] = 4;
  EXPECT_FALSE(decodeCanteenRecord(old)) << "2004";
}

}  // namespace
}  // namespace termlink::records
