// The pieces of card records: block replies, the 756 name, the extended
// block, the card-information record, sector parameters and the wire forms
// of the consumption commands.
#include <gtest/gtest.h>

#include "pellowif/ic_cards/card_blocks.h"
#include "pellowif/ic_cards/card_info.h"
#include "pellowif/ic_cards/card_record.h"
#include "pellowif/ic_cards/consumption.h"

namespace pellowif::ic_cards {
namespace {

// Mode 2 reverses the 16 bytes of the reply, so the descending hex gives byte i equal to i, while
// mode 1 keeps byte 0 at 0x0F. A reply of 30 digits, or one with a non-hex digit, gives no block.
TEST(BlockReplies, LaterClocksSendTheBlockLastByteFirst) {
  const std::string descending = "0F0E0D0C0B0A09080706050403020100";
  const auto turned = blockOfReply(descending, 2);
  ASSERT_TRUE(turned);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ((*turned)[i], i);
  const auto asSent = blockOfReply(descending, 1);
  ASSERT_TRUE(asSent);
  EXPECT_EQ((*asSent)[0], 0x0F);
  EXPECT_FALSE(blockOfReply(descending.substr(2), 2));
  EXPECT_FALSE(blockOfReply("0F0E0D0C0B0A09080706050403020G00", 2));
}

// Block -1 gives the bare prefix, 0 to 127 follow as two hex digits (127 gives "7F"), and 128 or
// anything below -1 gives no command.
TEST(BlockReplies, BlockNumbersOutsideTheCardAreRefused) {
  EXPECT_EQ(blockCommand("CS", -1), "CS");
  EXPECT_EQ(blockCommand("CS", 127), "CS7F");
  EXPECT_FALSE(blockCommand("CS", 128));
  EXPECT_FALSE(blockCommand("CS", -2));
}

TEST(Name756, DoubleByteCharactersStartAtEvenOffsets) {
  // "A" then a double-byte character: a blank keeps the character aligned.
  const auto bytes = name756("A\xB0\xA1");
  // Each byte is the character plus 0x60 kept to eight bits, so 0xB0 becomes 0x10; the blank at
  // offset 1 moves the pair to offsets 2 and 3.
  EXPECT_EQ(bytes[0], static_cast<std::uint8_t>('A' + 0x60));
  EXPECT_EQ(bytes[1], static_cast<std::uint8_t>(' ' + 0x60));
  EXPECT_EQ(bytes[2], static_cast<std::uint8_t>(0xB0 + 0x60));
  EXPECT_EQ(bytes[3], static_cast<std::uint8_t>(0xA1 + 0x60));
  EXPECT_EQ(bytes[4], 0x80);  // the rest are spaces
  EXPECT_EQ(name756Text(bytes), "A \xB0\xA1");

  // With no room left the single byte goes instead.
  EXPECT_EQ(name756Text(name756("ABCDEFG\xB0\xA1")), "ABCDEF\xB0\xA1");
  // Pairs that stand for blanks.
  const NameBytes blanks{0x37, 0x5A, 0x00, 0x01, 0xA1, 0xA2, 0x80, 0x80};
  // The first two pairs read as two blanks each, 0xA1 and 0xA2 lose their 0x60 to give "AB", and
  // the trailing 0x80 blanks are dropped from the text.
  EXPECT_EQ(name756Text(blanks), "    AB");
}

// Byte 0 is the low byte of a and byte 2 its complement, 0xFF ^ 0x34 = 0xCB; the PIN is padded on
// the left with F to six digits, two digits per byte in bytes 6 to 8.
TEST(ExtendedBlock, CarriesItsValuesWithComplementAndCheck) {
  Block record{};
  record[0] = 0x39;
  record[15] = 0x41;
  const Extension written{0x1234, 500, 65535, "4711", {1, 2, 3, 250}};
  const auto block = extensionOf(written, record);
  ASSERT_TRUE(block);
  EXPECT_EQ((*block)[0], 0x34);
  EXPECT_EQ((*block)[2], 0xCB);
  EXPECT_EQ((*block)[6], 0xFF);  // "FF4711": missing digits are F
  EXPECT_EQ((*block)[7], 0x47);
  EXPECT_EQ((*block)[8], 0x11);
  const auto read = readExtension(*block, record);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->a, 0x1234);
  EXPECT_EQ(read->b, 500);
  EXPECT_EQ(read->c, 65535);
  EXPECT_EQ(read->pin, "4711");
  EXPECT_EQ(read->bytes[3], 250);

  Block badComplement = *block;
  badComplement[2] ^= 1;
  EXPECT_FALSE(readExtension(badComplement, record));
  Block otherRecord = record;
  otherRecord[3] = 1;  // the check byte covers the record too
  EXPECT_FALSE(readExtension(*block, otherRecord));

  // A value above 16 bits, a PIN of seven digits or a PIN with a non-digit each make extensionOf
  // give no block.
  Extension wide;
  wide.a = 65536;
  EXPECT_FALSE(extensionOf(wide, record));
  for (const char* pin : {"1234567", "12a"}) {
    Extension badPin;
    badPin.pin = pin;
    EXPECT_FALSE(extensionOf(badPin, record)) << pin;
  }
}

// 305419896 is 0x12345678, so the second block holds 0x78 at byte 0 and 0x12 at byte 3; byte 15 of
// the first block is the XOR of its bytes 0 to 14.
TEST(CardInfo, NineFieldsRoundTripThroughTheTwoBlocks) {
  const auto blocks = cardInfoBlocks("305419896,LI MING AB,7,9,200,0123456789,513,70000,16777215");
  ASSERT_TRUE(blocks);
  EXPECT_EQ(blocks->second[0], 0x78);  // number least significant byte first
  EXPECT_EQ(blocks->second[3], 0x12);
  EXPECT_EQ(blocks->second[4], 'A');   // name characters 9 and 10
  EXPECT_EQ(blocks->second[7], 7);     // value 2 after value 3
  EXPECT_EQ(blocks->first[1], 0x89);   // text 5 pairs reversed
  EXPECT_EQ(blocks->first[6], 0x02);   // value 6 most significant first
  std::uint8_t x = 0;
  for (std::size_t i = 0; i < 15; ++i) x ^= blocks->first[i];
  EXPECT_EQ(blocks->first[15], x);
  EXPECT_EQ(cardInfoText(*blocks), "305419896,LI MING AB,7,9,200,0123456789,513,70000,16777215");

  // Refused in turn: 256 in the third field, nine digits in the sixth, only eight fields, a
  // non-numeric first field and 65536 in the seventh.
  for (const char* bad : {"1,A,256,0,0,0000000000,0,0,0", "1,A,0,0,0,000000000,0,0,0", "1,A,0,0,0,0000000000,0,0",
                          "x,A,0,0,0,0000000000,0,0,0", "1,A,0,0,0,0000000000,65536,0,0"}) {
    EXPECT_FALSE(cardInfoBlocks(bad)) << bad;
  }
}

// "11503" goes out as "803E03" after "CNCK" and the sector digit; the digits 15 give 15 * 4 + 2 =
// 62 = 0x3E, while 64 would give 258. The reply form decodes back to the same text.
TEST(SectorParameters, TextAndWireFormsCorrespond) {
  EXPECT_EQ(sectorParameterCommand(3, "11503"), "CNCK3803E03");
  EXPECT_EQ(sectorParameterOfReply("803E03"), "11503");
  EXPECT_FALSE(sectorParameterCommand(3, "21503"));   // first digit 0 or 1
  EXPECT_FALSE(sectorParameterCommand(3, "16403"));   // 64 * 4 + 2 needs more than a byte
  EXPECT_FALSE(sectorParameterCommand(32, "11503"));
  EXPECT_FALSE(sectorParameterCommand(3, "115033"));
}

// The price index follows "CU" as one hex digit (15 gives F) and the price is padded to five
// digits; indexes outside 0 to 15 and prices outside 0 to 65535 are refused.
TEST(ConsumptionCommands, FieldsAreCheckedBeforeTheyAreFormed) {
  EXPECT_EQ(priceCommand(15, 65535), "CUF65535");
  EXPECT_EQ(priceCommand(0, 7), "CU000007");
  EXPECT_FALSE(priceCommand(16, 1));
  EXPECT_FALSE(priceCommand(1, 65536));
  EXPECT_FALSE(priceCommand(-1, 1));
  // setCommand pads to at least three digits, so 5 gives "005" while 65535 keeps all five.
  EXPECT_EQ(setCommand(kDayMaxConsumeTimes, 5), "CUJ005");
  EXPECT_EQ(setCommand(kDayMaxConsumeTimes, 65535), "CUJ65535");
  EXPECT_FALSE(setCommand(kDayMaxExpenditure, 100000));
  EXPECT_FALSE(setCommand(kFixPrice, -1));
  // Rates 1 to 8 take the consecutive letters O to V; 9 has no command.
  EXPECT_STREQ(rateCommand(1), "CUO");
  EXPECT_STREQ(rateCommand(8), "CUV");
  EXPECT_EQ(rateCommand(9), nullptr);

  EXPECT_FALSE(addMoneyCommand(1, 100, "1234567", 0, 0));
  EXPECT_FALSE(addMoneyCommand(1, 0x1000000, "12345678", 0, 0));
  EXPECT_FALSE(addMoneyCommand(1, 100, "12345678", 2, 0));
  EXPECT_FALSE(addMoneyCommand(1, 100, "12345678", 0, 5));

  // The reply splits into "01" for a, "0002" for b, "ABCDEF" for the marker and "1F4", which gives
  // the sum as decimal text: 0x1F4 = 500.
  const auto state = realStateOfReply("010002ABCDEF1F4");
  ASSERT_TRUE(state);
  EXPECT_EQ(state->a, 1);
  EXPECT_EQ(state->b, 2);
  EXPECT_EQ(state->marker, "ABCDEF");
  EXPECT_EQ(state->sum, "500");
}

}  // namespace
}  // namespace pellowif::ic_cards
