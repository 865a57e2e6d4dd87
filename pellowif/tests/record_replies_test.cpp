// The text replies of single records, real-time polls and the bulk text
// forms, read without a line.
#include <gtest/gtest.h>

#include <array>

#include "pellowif/bulk_texts.h"
#include "pellowif/maintenance.h"
#include "pellowif/moments.h"
#include "pellowif/pellowif.h"
#include "pellowif/realtime.h"
#include "pellowif/record_file.h"
#include "pellowif/single_records.h"

namespace sr = pellowif::single_records;
namespace rt = pellowif::realtime;
namespace bt = pellowif::bulk_texts;
namespace mt = pellowif::maintenance;

namespace {

// Marks a translated card so a test sees that the codec ran.
const sr::CardCodec kCodec = [](const std::string& card) { return "T" + card; };
// The PC's time handed to the parsers; a reply whose date is invalid or absent takes this text as
// its date, so a test can see the fallback by comparing against it.
const std::string kNow = "20240102030405";

}  // namespace

// Each known reply form is told apart by its length and content; the "T" prefix shows which forms
// pass the card through the codec and which keep it as received. The state puts the flag digit in
// the high nibble, so 'A' with code 3 gives 0xA3 and '5' gives 0x50.
TEST(SingleRecord, EachReplyForm) {
  struct Case {
    const char* reply;
    const char* card;
    const char* dateTime;
    int flag;
    int state;
  };
  const Case cases[] = {
      {"OVER", "OVER", "", 0, 0},
      {"20240315083012A3,0000001234567890", "0000001234567890", "20240315083012", 'A', 0xA3},  // not translated
      {"240315083000001234567890123456", "00001234567890123456", "202403150830", 0, 0},       // 30: no flag
      {"24031508301A1B2C3D4E5F6A7B8", "TA1B2C3D4E5F6A7B8", "202403150830", '1', 0x10},        // 16-digit card
      {"2403150830512345", "12345", "202403150830", '5', 0x50},
      {"240315", "", "", 0, 0},  // no known form: outputs empty
  };
  for (const auto& c : cases) {
    // A reply of no known form yields empty fields rather than an error, as the last case expects.
    const auto r = sr::parseRecord(c.reply, kCodec);
    EXPECT_EQ(r.card, c.card) << c.reply;
    EXPECT_EQ(r.dateTime, c.dateTime) << c.reply;
    EXPECT_EQ(r.flag, c.flag) << c.reply;
    EXPECT_EQ(r.state, c.state) << c.reply;
  }
}

TEST(SingleRecord, StandardFormAndRecordText) {
  const auto r = sr::parseStandard("20240315083012A3,1200000000004142", kCodec);
  EXPECT_EQ(r.card, "T1200000000004142");
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.flag, 'A');
  EXPECT_TRUE(sr::parseStandard("OVER", kCodec).over);
  // Ten characters are too short for the standard form, so the date stays empty.
  EXPECT_EQ(sr::parseStandard("2024031508", kCodec).dateTime, "");
  // The record text rebuilds the reply with only the card part translated; a card the codec does
  // not handle stays as received.
  EXPECT_EQ(sr::recordText("24031508301A1B2C3D4E5F6A7B8", kCodec), "24031508301TA1B2C3D4E5F6A7B8");
  EXPECT_EQ(sr::recordText("2403150830512345", kCodec), "2403150830512345");
}

TEST(Moments, ClockTextsBecomeAutomationDates) {
  // Automation dates count days from 30 December 1899, so the 31st at midnight is 1.0 and noon
  // adds half a day, giving 1.5.
  EXPECT_DOUBLE_EQ(*pellowif::moments::daysOf("18991231000000"), 1.0);
  EXPECT_DOUBLE_EQ(*pellowif::moments::daysOf("189912311200"), 1.5);
  EXPECT_FALSE(pellowif::moments::daysOf("20240230000000"));  // no 30 February
  EXPECT_FALSE(pellowif::moments::daysOf("2024"));
}

TEST(RealTimePoll, EachReplyForm) {
  // The clock passed in is only a starting guess; the hints returned by each parse carry the
  // model, reader type and version order the reply form implies.
  const pellowif::card_field::Clock clock{1, 547, 1.0};
  {
    const auto p = rt::parse("OVER", clock, kNow);
    EXPECT_EQ(p.record.empty, 1);
  }
  {  // 15 bytes, site form: b7 = EF; date seconds first; state 0x25 -> door 3
    // The card is read from the first five bytes in reverse, 08 07 06 05 04 becoming "0405060708".
    // The date fields run seconds, minutes, hour, day, month, year: 12 34 07 12 12 24 becomes
    // 2024-12-12 07:34:12.
    const auto p = rt::parse("08070605040302EF" "123407121224" "25", clock, kNow);
    EXPECT_EQ(p.record.empty, 0);
    EXPECT_STREQ(p.record.card, "0405060708");
    EXPECT_EQ(p.record.marked, 1);
    EXPECT_STREQ(p.record.dateTime, "20241212073412");
    EXPECT_EQ(int{p.record.door}, 3);
    EXPECT_EQ(*p.hint.model, 547);
    EXPECT_EQ(*p.hint.readerType, 0);
    EXPECT_EQ(*p.hint.versionOrder, 3);
  }
  {  // 15 bytes, packed form (1 letter, 2 digits); an invalid date gives the PC's time
    // Month 13 makes the date invalid, so the record takes kNow instead of failing.
    const auto p = rt::parse("4241000000000012" "000000991399" "00", clock, kNow);
    EXPECT_STREQ(p.record.card, "A42");
    EXPECT_EQ(p.record.marked, 0);
    EXPECT_STREQ(p.record.dateTime, kNow.c_str());
    EXPECT_EQ(*p.hint.readerType, 1);
  }
  {  // 18 digits: card field and state of a 563, PC time
    const auto p = rt::parse("5634120000000000" "10", clock, kNow);
    EXPECT_STREQ(p.record.card, "123456");
    EXPECT_EQ(int{p.record.state}, 0x10);
    EXPECT_EQ(*p.hint.model, 563);
    EXPECT_EQ(*p.hint.readerType, 2);
  }
  {  // 17 and 29 characters: the 435 layout, kinds 9 and 15
    // Both lengths share the 435 card layout; the record size field tells the caller which one
    // came in, 9 without a date and 15 with one.
    const auto p17 = rt::parse("0100000000000000" "3", clock, kNow);
    EXPECT_EQ(int{p17.record.size}, 9);
    EXPECT_STREQ(p17.record.card, "00001");
    EXPECT_EQ(int{p17.record.state}, 3);
    const auto p29 = rt::parse("0100000000000000" "240315083012" "3", clock, kNow);
    EXPECT_EQ(int{p29.record.size}, 15);
    EXPECT_STREQ(p29.record.dateTime, "20240315083012");
    EXPECT_EQ(*p29.hint.model, 435);
  }
  {  // card only, with two bytes, with a text
    EXPECT_STREQ(rt::parse("1234567890", clock, kNow).record.card, "1234567890");
    // The two hex bytes after the comma fill value4 and set the marked flag.
    const auto p15 = rt::parse("1234567890,00FF", clock, kNow);
    EXPECT_EQ(int{p15.record.value4}, 0xFF);
    EXPECT_EQ(p15.record.marked, 1);
    // The text after the second comma is trimmed of its spaces.
    const auto p22 = rt::parse("1234567890,00FF, ABC  ", clock, kNow);
    EXPECT_STREQ(p22.record.text1, "ABC");
  }
  {  // a wide record of type 1: card little-endian in decimal
    // The pieces add up to 2+4+4+12+20+8+8+2+2 = 62 characters; the assertion guards against a
    // miscounted literal.
    std::string wide = "01" "0001" "0002" "563412071224" + std::string(20, '0') + "39300000" + "00000007" + "05" + "00";
    ASSERT_EQ(wide.size(), 62u);
    const auto p = rt::parse(wide, clock, kNow);
    EXPECT_STREQ(p.record.card, "12345");
    EXPECT_STREQ(p.record.dateTime, "20241207123456");
    EXPECT_STREQ(p.record.text1, "7");
    EXPECT_EQ(int{p.record.state}, 5);
    EXPECT_EQ(int{p.record.type}, 1);
    EXPECT_EQ(*p.hint.model, 547);
  }
  // Five characters match no form, so the record comes back marked empty rather than half filled.
  EXPECT_EQ(rt::parse("12345", clock, kNow).record.empty, 1);  // no known form
}

TEST(RealTimePoll, TextForms) {
  // OVER gives an empty text, which is distinct from a missing result; only an unknown form, as in
  // the last check here, gives no text at all.
  EXPECT_EQ(*rt::stringRecord("OVER", kNow), "");
  EXPECT_EQ(*rt::stringRecord("08070605040302EF" "123407121224" "25", kNow),
            "20241212073412" "003" "037" "0405060708");
  const std::string passThrough(64, 'A');
  EXPECT_EQ(*rt::stringRecord(passThrough, kNow), passThrough);
  EXPECT_FALSE(rt::stringRecord("12345", kNow));

  // k = b7: 239 site form and "EF"; packed form and "00"; 236 as received.
  EXPECT_EQ(rt::storedFormLine("55443322110000EF" "1230081503244120"), "1,1122334455,41240315083012,20,EF");
  EXPECT_EQ(rt::storedFormLine("42410000000000" "12" "00112233445566" "77"), "1,A42,66554433221100,77,00");
  EXPECT_EQ(rt::storedFormLine("11223344550000EC" "0000000000000000"), "1,1122334455,00000000000000,00,EC");
  // not hex: counted as 239
  EXPECT_EQ(rt::storedFormLine("11223344ZZ0000zz0000000000000000").substr(0, 13), "1,ZZ44332211,");
}

TEST(BulkTexts, BlockLinesAndTheirSeparators) {
  // Two copies of the same 16-byte record, so a block of two yields the same line twice.
  std::array<std::uint8_t, 32> data{};
  const std::array<std::uint8_t, 16> first{0x11, 0x22, 0x33, 0x44, 0x55, 0, 0, 239, 0x12, 0x30, 0x08, 0x15, 0x03, 0x24,
                                           0x41, 0x20};
  std::copy(first.begin(), first.end(), data.begin());
  std::copy(first.begin(), first.end(), data.begin() + 16);
  // The card is the first five bytes reversed, the date is bytes 8 to 13 printed as hex digits,
  // and the last two bytes follow, all separated by tabs.
  EXPECT_EQ(bt::recordLine(first), "5544332211\t240315083012\t41\t20");
  EXPECT_EQ(bt::blockText(data, 2, 16), "5544332211\t240315083012\t41\t20,5544332211\t240315083012\t41\t20");
  // With 32-byte records the same 32 bytes hold only one record, so only one line comes out.
  EXPECT_EQ(bt::blockText(data, 1, 32), "5544332211\t240315083012\t41\t20");  // records of 32 bytes
}

TEST(BulkTexts, StringRecordsCheckTheirXor) {
  std::string body(64, 'A');
  body += std::string(64, '0');
  // XOR of 64 'A' and 64 '0' characters: an even count of each.
  EXPECT_EQ(bt::checkStringRecords(body + "00").result, PW_STRINGS_OK);
  EXPECT_EQ(bt::checkStringRecords(body + "00").text, body);
  EXPECT_EQ(bt::checkStringRecords(body + "01").result, PW_STRINGS_BAD_CHECK);
  // An odd length cannot end in a full check byte and counts as a bad check, not as bad hex.
  EXPECT_EQ(bt::checkStringRecords(body + "0").result, PW_STRINGS_BAD_CHECK);  // odd length
  EXPECT_EQ(bt::checkStringRecords(body + "G0").result, PW_STRINGS_NOT_HEX);
  std::string notHex = "GG" + std::string(62, '0');
  // Non-hex characters inside the body are caught as well as in the check byte.
  EXPECT_EQ(bt::checkStringRecords(notHex + "00").result, PW_STRINGS_NOT_HEX);
}

TEST(Maintenance, MemoryRepliesAndThePointerWord) {
  // Seventeen space-separated bytes are accepted and the sixteenth is FF, so bytes past sixteen do
  // not make a reply fail.
  const auto bytes = mt::parseSixteen("00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF 12");
  ASSERT_TRUE(bytes);
  EXPECT_EQ((*bytes)[15], 0xFF);
  EXPECT_FALSE(mt::parseSixteen("00112233445566778899AABBCCDDEE"));  // 15 bytes
  EXPECT_FALSE(mt::parseSixteen("0011223344556677889<AABBCCDDEEFF"));

  mt::Sixteen word{0x05, 0x31, 0xFA, 0xCE};
  ASSERT_TRUE(mt::pointerWord(word));
  EXPECT_EQ(mt::pointerWord(word)->p1, 0x31);
  // Changing only the last byte makes the word invalid, so that byte takes part in the check.
  word[3] = 0xCF;
  EXPECT_FALSE(mt::pointerWord(word));
}

TEST(RecordFile, HowAClockWithoutTheStreamIsReadPassByPass) {
  using pellowif::record_file::PassKind;
  using pellowif::record_file::passKindOf;
  // Version order 3 always reads in batches; order 2 depends on the firmware version, batch from
  // 1.28, standard from 1.25 to 1.27 and single below; order 1 stays single even at version 2.0.
  EXPECT_EQ(passKindOf(3, 1.0), PassKind::Batch);
  EXPECT_EQ(passKindOf(2, 1.28), PassKind::Batch);
  EXPECT_EQ(passKindOf(2, 1.27), PassKind::Standard);
  EXPECT_EQ(passKindOf(2, 1.25), PassKind::Standard);
  EXPECT_EQ(passKindOf(2, 1.24), PassKind::Single);
  EXPECT_EQ(passKindOf(1, 2.0), PassKind::Single);
}
