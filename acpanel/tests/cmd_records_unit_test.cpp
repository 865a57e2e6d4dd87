// Transaction and event records: decoding, the record commands with their
// acknowledgements, and the in-place conversion of record texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "acpanel/commands/change_entry_date.h"
#include "acpanel/commands/record_commands.h"
#include "acpanel/commands/record_decoders.h"
#include "acpanel/tests/cmd_scripted_panel.h"

namespace acpanel::records {
namespace {

using testing::Bytes;
using testing::replyFrame;
using testing::ScriptedPanel;

// The four packed date and time bytes.
Bytes packed(unsigned year, unsigned month, unsigned day, unsigned seconds) {
  // Seconds take 17 bits (bytes 0-1 and bit 0 of byte 2), the month bits 1-4 of byte 2, the day's
  // low three bits bits 5-7 of byte 2 and its high two bits 0-1 of byte 3, and the year bits 2-7
  // of byte 3.
  return {static_cast<std::uint8_t>(seconds & 0xFF), static_cast<std::uint8_t>(seconds >> 8 & 0xFF),
          static_cast<std::uint8_t>((seconds >> 16 & 1) | month << 1 | (day & 7) << 5),
          static_cast<std::uint8_t>(day >> 3 | year << 2)};
}

// A transaction record: site, card, moment, code, flags.
Bytes transactionData(unsigned site, unsigned card, const Bytes& moment, std::uint8_t code, std::uint8_t flags) {
  // Nine bytes: site, card high then low byte, the four moment bytes, code and flags.
  Bytes data;
  data.reserve(5 + moment.size());
  data.push_back(static_cast<std::uint8_t>(site));
  data.push_back(static_cast<std::uint8_t>(card >> 8));
  data.push_back(static_cast<std::uint8_t>(card & 0xFF));
  data.insert(data.end(), moment.begin(), moment.end());
  data.push_back(code);
  data.push_back(flags);
  return data;
}

// 12:34:56 is 45296 seconds, 0xB0F0, so the bytes are F0 B0 F8 6B: byte 2 is 12 << 1 | 7 << 5 =
// 0xF8 and byte 3 is 31 >> 3 | 26 << 2 = 0x6B.
const Bytes kNoon = packed(26, 12, 31, 12 * 3600 + 34 * 60 + 56);  // 26-12-31 12:34:56

TEST(TransactionRecord, DecodesCardMomentLettersAndDigits) {
  struct Case {
    unsigned site, card;
    std::uint8_t code, flags;
    const char* expected;
  };
  // Site and card print as three and five decimal digits; in every case the middle flag digit
  // equals the code's low three bits (0x6D gives 5, 0xFF gives 7) and the last digit the flags'
  // bit 0 (0xFE gives 0).
  const std::vector<Case> cases = {
      {1, 2, 0x38, 0x01, "D9" "001" "00002" "261231123456" "XY" "001"},
      {1, 2, 0x30, 0x00, "D9" "001" "00002" "261231123456" "MM" "000"},
      {255, 65534, 0x02, 0x00, "D9" "255" "65534" "261231123456" "AQ" "020"},
      {255, 65535, 0xFF, 0x00, "D9" "255" "65535" "261231123456" "DH" "070"},
      {255, 65533, 0x00, 0x00, "D9" "255" "65533" "261231123456" "AA" "000"},
      {12, 34567, 0x6D, 0xFE, "D9" "012" "34567" "261231123456" "BK" "050"},
      {12, 34567, 0xA0, 0x00, "D9" "012" "34567" "261231123456" "CE" "000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(transaction(transactionData(c.site, c.card, kNoon, c.code, c.flags)), c.expected);
  }
}

TEST(TransactionRecord, ImpossibleMomentsAreWrong) {
  // Month 13 or 0, 30 February, 31 April, day 0 and second 86400 are each refused.
  for (const Bytes& moment : {packed(26, 13, 1, 0), packed(26, 0, 1, 0), packed(26, 2, 30, 0),
                              packed(26, 4, 31, 0), packed(26, 1, 0, 0), packed(26, 1, 1, 24 * 3600)}) {
    EXPECT_EQ(transaction(transactionData(1, 1, moment, 0, 0)), std::nullopt);
  }
  // 29 February is accepted with year 63, as is second 86399, the last of a day.
  EXPECT_NE(transaction(transactionData(1, 1, packed(63, 2, 29, 86399), 0, 0)), std::nullopt);
}

TEST(EventRecord, DecodesMnemonicsAndRefusesUnknownCodes) {
  auto eventData = [](std::uint8_t code, std::uint8_t flags) {
    Bytes data = kNoon;
    data.push_back(code);
    data.push_back(flags);
    return data;
  };
  // An event is "F2", the twelve date digits, a three-letter mnemonic and one digit from the
  // flags.
  EXPECT_EQ(event(eventData(0x85, 0x01)), "F2" "261231123456" "DBI" "1");
  EXPECT_EQ(event(eventData(0x30, 0x00)), "F2" "261231123456" "CDO" "0");
  EXPECT_EQ(event(eventData(0x33, 0x00)), std::nullopt);
  // An unknown code also makes the generic record decoder refuse the event.
  EXPECT_EQ(record(kEvent, eventData(0x33, 0x00)), std::nullopt);
  struct Named {
    std::uint8_t code;
    const char* mnemonic;
  };
  // Mnemonics are not one per code: 0x42 and 0xC0 share DOL, as 0x80 and 0x85 share DBI.
  for (const Named& n : {Named{0x41, "API"}, Named{0x55, "RN5"}, Named{0x67, "RR7"}, Named{0x73, "FAR"},
                         Named{0x42, "DOL"}, Named{0xC0, "DOL"}, Named{0x80, "DBI"}, Named{0x39, "COL"}}) {
    EXPECT_EQ(eventMnemonic(n.code), n.mnemonic) << int(n.code);
  }
  for (const std::uint8_t unknown : {0x00, 0x33, 0x3A, 0x3F}) EXPECT_EQ(eventMnemonic(unknown), std::nullopt);
}

// The older layout: seconds bits 16-19 and the month share byte 6, byte 7
// is the BCD day, and the year comes from the panel's clock.
Bytes olderData(unsigned month, std::uint8_t bcdDay, unsigned seconds, std::uint8_t code) {
  // Site 9 and card 0x0100, printed as 00256; seconds bits 0-15 fill bytes 3-4 and bits 16-19 the
  // low nibble under the month.
  return {9, 0x01, 0x00, static_cast<std::uint8_t>(seconds & 0xFF), static_cast<std::uint8_t>(seconds >> 8),
          static_cast<std::uint8_t>(month << 4 | seconds >> 16), bcdDay, code, 0x01};
}

TEST(OlderTransactionRecord, TakesTheYearFromThePanelClock) {
  // 3723 seconds is 01:02:03, and the BCD day 0x28 prints as 28.
  const Bytes december28 = olderData(12, 0x28, 3600 + 2 * 60 + 3, 0x38);
  // On 5 January of "00" a December record belongs to the year before.
  EXPECT_EQ(olderTransaction(december28, 0x00, 0x01), "D9" "009" "00256" "2099" "1228" "010203" "XH" "001");
  // With a December clock in year 0x27 a December record keeps that year, 2027.
  EXPECT_EQ(olderTransaction(december28, 0x27, 0x12), "D9" "009" "00256" "2027" "1228" "010203" "XH" "001");
  // A January record on a January clock stays in year 00, printed 2000.
  EXPECT_EQ(olderTransaction(olderData(1, 0x05, 0, 0x10), 0x00, 0x01), "D9" "009" "00256" "2000" "0105" "000000" "AC" "001");
  EXPECT_EQ(olderTransaction(olderData(1, 0x05, 0, 0x28), 0x00, 0x01), std::nullopt);  // letter field 5
  // 30 February is refused against a March clock, and 0x1A is no BCD day.
  EXPECT_EQ(olderTransaction(olderData(2, 0x30, 0, 0x00), 0x00, 0x03), std::nullopt);
  EXPECT_EQ(olderTransaction(olderData(1, 0x1A, 0, 0x00), 0x00, 0x01), std::nullopt);
  // 86400 seconds, 0x15180, fits the four high bits but is not a time of day.
  EXPECT_EQ(olderTransaction(olderData(1, 0x05, 24 * 3600, 0x00), 0x00, 0x01), std::nullopt);
}

TEST(RecordCommands, ReqTransAsksTheClockFirstAndStopsWhenItFails) {
  ScriptedPanel panel;
  // The clock reply's first two data bytes, year 00 and month 01, put the December record in 2099,
  // as in olderTransaction above.
  panel.replies = {replyFrame(0xED, {0x00, 0x01, 0x05, 0x03, 0x10, 0x00, 0x00}),
                   replyFrame(0xD9, olderData(12, 0x28, 3723, 0x38))};
  std::string result;
  EXPECT_EQ(readByRequest(panel, ByRequest::Older, "\x01", "A", result), 'S');
  EXPECT_EQ(result, "D9" "009" "00256" "2099" "1228" "010203" "XH" "001");
  ASSERT_EQ(panel.sent.size(), 2u);
  EXPECT_EQ(panel.sent[0].command, 0xED);
  EXPECT_EQ(panel.sent[1].command, 0xD9);
  // The two argument strings travel as their raw bytes after the clock request.
  EXPECT_EQ(panel.sent[1].data, (Bytes{0x01, 'A'}));
  EXPECT_EQ(panel.sent[1].wait.area, 15u);

  ScriptedPanel silent;
  // When the clock request goes unanswered only it is sent, and the result stays empty.
  EXPECT_EQ(readByRequest(silent, ByRequest::Older, "1", "2", result), 'R');
  EXPECT_EQ(silent.sent.size(), 1u);
  EXPECT_TRUE(result.empty());
}

TEST(RecordCommands, ByRequestDecodesHexesOrReportsNothingLeft) {
  const Bytes transactionBytes = transactionData(1, 2, kNoon, 0x38, 0x01);
  struct Case {
    ByRequest kind;
    Bytes reply;
    int code;
    std::string result;
  };
  // Hex replies are the status then every data byte, a transaction needing nine and an event six;
  // a bare status such as FC succeeds as its own text.
  const std::vector<Case> cases = {
      {ByRequest::Decoded, replyFrame(0xD9, transactionBytes), 'S', "D9" "001" "00002" "261231123456" "XY" "001"},
      {ByRequest::Decoded, replyFrame(0xFC), 'S', "FC"},
      {ByRequest::Decoded, replyFrame(0xD9, Bytes(transactionBytes.begin(), transactionBytes.end() - 1)), 'W', ""},
      {ByRequest::Decoded, replyFrame(0xFA), 0xFA, ""},
      {ByRequest::Hex, replyFrame(0xD9, transactionBytes), 'S', "D9" "010002" "F0B0F86B" "3801"},
      {ByRequest::Hex, replyFrame(0xF2, {1, 2, 3, 4, 5, 6}), 'S', "F2010203040506"},
      {ByRequest::Hex, replyFrame(0xF2, {1, 2, 3, 4, 5}), 'W', ""},
  };
  for (const Case& c : cases) {
    ScriptedPanel panel;
    panel.replies = {c.reply};
    std::string result;
    EXPECT_EQ(readByRequest(panel, c.kind, "1", "2", result), c.code);
    EXPECT_EQ(result, c.result);
    // Reads by request never send acknowledgements.
    EXPECT_TRUE(panel.acknowledgements.empty());
  }
  ScriptedPanel panel;
  std::string result;
  // A missing first argument answers 'V' before anything is sent.
  EXPECT_EQ(readByRequest(panel, ByRequest::Decoded, nullptr, "2", result), 'V');
  EXPECT_TRUE(panel.sent.empty());
}

TEST(RecordCommands, SingleRecordsAreAcknowledgedOnlyWhenEveryCheckPassed) {
  // Eight data bytes: site, card, four raw bytes and a final byte whose value chooses the last
  // character, or none.
  const Bytes record{0x01, 0x00, 0x02, 0xAA, 0xBB, 0xCC, 0xDD, 0x83};
  Bytes damaged = replyFrame(0xD9, record);
  damaged.back() ^= 0x40;
  struct Case {
    Single kind;
    Bytes reply;
    int code;
    std::string result;
    std::vector<bool> acknowledgements;
  };
  // Only a whole, undamaged D9 record is acknowledged, once; status-only replies, damaged or
  // seven-byte frames and silence leave no acknowledgement.
  const std::vector<Case> cases = {
      {Single::Read, replyFrame(0xD9, record), 'S', "D9" "001" "00002" "AABBCCDD" "3", {true}},
      {Single::Read, replyFrame(0xD9, {1, 0, 2, 0, 0, 0, 0, 0x80}), 'S', "D9" "001" "00002" "00000000" " ", {true}},
      {Single::Remove, replyFrame(0xD9, record), 'S', "D9" "001" "00002" "AABBCCDD" "A", {true}},
      {Single::Remove, replyFrame(0xD9, {1, 0, 2, 0, 0, 0, 0, 0x7F}), 'S', "D9" "001" "00002" "00000000", {true}},
      {Single::Remove, damaged, 'W', "", {}},
      {Single::Remove, replyFrame(0xD9, {1, 0, 2, 0, 0, 0, 0}), 'W', "", {}},
      {Single::Remove, replyFrame(0xFC), 'S', "FC", {}},
      {Single::Read, damaged, 'W', "", {}},
      {Single::Read, replyFrame(0xFD), 0xFD, "", {}},
      {Single::Read, {}, 'R', "", {}},
  };
  for (const Case& c : cases) {
    ScriptedPanel panel;
    panel.replies = {c.reply};
    std::string result;
    EXPECT_EQ(readSingle(panel, c.kind, result), c.code);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(panel.acknowledgements, c.acknowledgements);
    // Each case sends exactly one empty D9 request, even when the panel stays silent.
    ASSERT_EQ(panel.sent.size(), 1u);
    EXPECT_EQ(panel.sent[0].command, 0xD9);
    EXPECT_TRUE(panel.sent[0].data.empty());
  }
}

// A 40-character caller buffer holding `text` from character 0.
std::string bufferWith(const std::string& text) {
  std::string buffer = text;
  buffer.resize(40, ' ');
  return buffer;
}

TEST(ChangeEntryDate, RewritesTransactionTextsFromCharacter28) {
  // Characters 28-35: packed 26-12-31 12:34:56 (F0 B0 F8 6B), 36-37 code 0x6D, 38-39 flags 0x01.
  std::string text = bufferWith("001002D9" "xxxxxxxxxxxxxxxxxxxx" "F0B0F86B" "6D" "01");
  // Characters 28-39 become six raw date values, three values from the code, the two flag
  // characters and a terminating zero; the first 28 are kept.
  changeEntryDate(text.data());
  EXPECT_EQ(text.substr(0, 28), "001002D9" "xxxxxxxxxxxxxxxxxxxx");
  const std::string expected{26, 12, 31, 12, 34, 56, 1, 5, 5, '0', '1', '\0'};
  EXPECT_EQ(text.substr(28, 12), expected);
}

TEST(ChangeEntryDate, RewritesEventTextsFromCharacter8AndClearsTheRest) {
  // In an event text the moment starts at character 8; the code stays one raw byte, the flags 03
  // come out as '0' '1', and the rest of the 40 characters is zeroed, clearing yyyy.
  std::string text = bufferWith("001002F2" "F0B0F86B" "85" "03" "yyyy");
  changeEntryDate(text.data());
  std::string expected = "001002F2";
  expected += std::string{26, 12, 31, 12, 34, 56, static_cast<char>(0x85), '0', '1'};
  expected.resize(40, '\0');
  EXPECT_EQ(text, expected);
}

TEST(ChangeEntryDate, LeavesOtherTextsAlone) {
  for (const std::string& original :
       {bufferWith("001002FB"), bufferWith("001002D9xxxxxxxxxxxxxxxxxxxxB6D2F86A6DZ1"), bufferWith("001002F2ZZ")}) {
    std::string text = original;
    changeEntryDate(text.data());
    EXPECT_EQ(text, original);
  }
}

}  // namespace
}  // namespace acpanel::records
