// The consumption card record: the checks of every field, the six blocks
// it makes and their reading back.
#include <gtest/gtest.h>

#include <functional>

#include "pellowif/ic_cards/new_card.h"
#include "pellowif/pellowif.h"

namespace pellowif::ic_cards {
namespace {

// Every field here passes checkNewCard. Each case below spoils just one field of a fresh copy, so
// the code it gets is the one that field alone causes.
NewCard validCard() {
  NewCard c;
  c.n = 2;
  c.a = 5;
  c.cardNumber = "123456";
  c.name = "ZHANG";
  c.number6 = "004711";
  c.value24 = 0xABCDEF;
  c.byteValue = 200;
  c.date1 = "260101";
  c.date2 = "281231";
  c.hexText = "0102A0";
  c.value16a = 0x1234;
  c.nibble = 9;
  c.value16b = 65535;
  c.value16c = 300;
  c.dateTime = "2612132359";
  c.nibble2 = 15;
  c.value20 = 0xFFFFF;
  c.value5 = 4;
  c.nibble3 = 3;
  c.value32 = 0xDEADBEEF;
  c.dateHour = "26121323";
  c.u = 6;
  return c;
}

TEST(NewCard, EachInvalidFieldHasItsCode) {
  struct Case {
    const char* what;
    std::function<void(NewCard&)> spoil;
    int code;
  };
  // Sectors must differ, n 16 fails and a 0 fails. With n 0 the non-empty hex text gives
  // PW_NEWCARD_HEX_IN_SECTOR0 instead. The card number stops below 2^24, and hex text of odd
  // length or of 34 digits fails.
  const Case cases[] = {
      {"n = a", [](NewCard& c) { c.a = c.n; }, PW_NEWCARD_BAD_SECTORS},
      {"n 16", [](NewCard& c) { c.n = 16; }, PW_NEWCARD_BAD_SECTORS},
      {"a 0", [](NewCard& c) { c.a = 0; }, PW_NEWCARD_BAD_SECTORS},
      {"month 13", [](NewCard& c) { c.date1 = "261301"; }, PW_NEWCARD_BAD_DATE1},
      {"year 00", [](NewCard& c) { c.date2 = "000101"; }, PW_NEWCARD_BAD_DATE2},
      {"card 2^24", [](NewCard& c) { c.cardNumber = "16777216"; }, PW_NEWCARD_CARD_TOO_LARGE},
      {"card text", [](NewCard& c) { c.cardNumber = "12a"; }, PW_NEWCARD_CARD_NOT_NUMBER},
      {"9-character name", [](NewCard& c) { c.name = "ABCDEFGHI"; }, PW_NEWCARD_NAME_TOO_LONG},
      {"5 digits", [](NewCard& c) { c.number6 = "12345"; }, PW_NEWCARD_BAD_NUMBER6},
      {"odd hex", [](NewCard& c) { c.hexText = "ABC"; }, PW_NEWCARD_HEX_LENGTH},
      {"34 hex digits", [](NewCard& c) { c.hexText = std::string(34, '0'); }, PW_NEWCARD_HEX_LENGTH},
      {"hex in sector 0", [](NewCard& c) { c.n = 0; }, PW_NEWCARD_HEX_IN_SECTOR0},
      {"24 bits", [](NewCard& c) { c.value24 = 0x1000000; }, PW_NEWCARD_VALUE24},
      {"16 bits a", [](NewCard& c) { c.value16a = 65536; }, PW_NEWCARD_VALUE16A},
      {"16 bits b", [](NewCard& c) { c.value16b = -1; }, PW_NEWCARD_VALUE16B},
      {"nibble", [](NewCard& c) { c.nibble = 16; }, PW_NEWCARD_NIBBLE},
      {"16 bits c", [](NewCard& c) { c.value16c = 65536; }, PW_NEWCARD_VALUE16C},
      {"byte", [](NewCard& c) { c.byteValue = 256; }, PW_NEWCARD_BYTE},
      {"minute 60", [](NewCard& c) { c.dateTime = "2612132360"; }, PW_NEWCARD_BAD_DATETIME},
      {"nibble 2", [](NewCard& c) { c.nibble2 = 16; }, PW_NEWCARD_NIBBLE2},
      {"20 bits", [](NewCard& c) { c.value20 = 0x100000; }, PW_NEWCARD_VALUE20},
      {"value 5", [](NewCard& c) { c.value5 = 5; }, PW_NEWCARD_VALUE5},
      {"nibble 3", [](NewCard& c) { c.nibble3 = 16; }, PW_NEWCARD_NIBBLE3},
      {"hour 24", [](NewCard& c) { c.dateHour = "26121324"; }, PW_NEWCARD_BAD_DATEHOUR},
      {"u 16", [](NewCard& c) { c.u = 16; }, PW_NEWCARD_BAD_VALUE},
  };
  EXPECT_EQ(checkNewCard(validCard()), PW_NEWCARD_OK);
  // Every spoiled card is refused by newCardBlocks as well.
  for (const auto& c : cases) {
    NewCard card = validCard();
    c.spoil(card);
    EXPECT_EQ(checkNewCard(card), c.code) << c.what;
    EXPECT_FALSE(newCardBlocks(card)) << c.what;
  }
  // "0G" has an even length, so checkNewCard passes it; only forming the blocks finds the non-hex
  // digit.
  NewCard notHex = validCard();
  notHex.hexText = "0G";
  EXPECT_EQ(checkNewCard(notHex), PW_NEWCARD_OK);
  EXPECT_FALSE(newCardBlocks(notHex));
}

TEST(NewCard, BlocksHoldTheFieldsWhereTheLayoutPutsThem) {
  const auto blocks = newCardBlocks(validCard());
  ASSERT_TRUE(blocks);
  const auto& [text, directory, holder, data, copy, totals] = *blocks;
  // The hex text 01 02 A0 starts the text block at byte 0, and byte 3 after it is 0xFF.
  EXPECT_EQ(text[0], 0x01);
  EXPECT_EQ(text[2], 0xA0);
  EXPECT_EQ(text[3], 0xFF);
  // Bytes 0 and 2 of the directory both hold a, which is 5; the read test refuses a directory
  // where they differ.
  EXPECT_EQ(directory[0], 5);
  EXPECT_EQ(directory[1], 1);
  EXPECT_EQ(directory[2], 5);
  EXPECT_EQ(directory[4], 0x26);  // BCD year
  EXPECT_EQ(directory[12], 0x69);  // u high, nibble low
  EXPECT_EQ(holder[0], 0x40);      // 123456 = 0x01E240, least significant first, bit 23 set
  EXPECT_EQ(holder[2], 0x81);
  // Past the name, the holder block holds blanks, as at byte 13.
  EXPECT_EQ(holder[13], ' ');
  EXPECT_EQ(data[0], 0xAB);
  EXPECT_EQ(data[10], 0xFF);       // nibble 2 and the top of the 20-bit value
  EXPECT_EQ(copy, data);
  // Totals byte 4 is 0xDE, the top byte of 0xDEADBEEF.
  EXPECT_EQ(totals[4], 0xDE);
  EXPECT_EQ(totals[10], 0xFF);
}

TEST(NewCard, ReadingBackGivesTheFieldsAndCatchesDamage) {
  const auto blocks = newCardBlocks(validCard());
  ASSERT_TRUE(blocks);
  NewCardRead read;
  ASSERT_EQ(readNewCardBlocks(*blocks, read), PW_NEWCARD_OK);
  EXPECT_EQ(read.a, 5);
  EXPECT_EQ(read.cardNumber, "123456");
  EXPECT_EQ(read.name, "ZHANG");
  EXPECT_EQ(read.number6, "004711");
  EXPECT_EQ(read.hexText, "0102A0");
  EXPECT_EQ(read.date2, "281231");
  EXPECT_EQ(read.dateTime, "2612132359");
  EXPECT_EQ(read.dateHour, "26121323");
  EXPECT_EQ(read.value20, 0xFFFFF);
  EXPECT_EQ(read.nibble2, 15);
  EXPECT_EQ(read.value32, 0xDEADBEEFu);
  EXPECT_EQ(read.u, 6);
  EXPECT_EQ(read.nibble, 9);

  // Another program's card may carry a number of seven digits.
  NewCardBlocks wide = *blocks;
  // Three 0xFF bytes give 0xFFFFFF. Without bit 23, the bit that writing sets, the number is
  // 0x7FFFFF = 8388607. That is seven digits, and it still reads back.
  wide[2][0] = 0xFF;
  wide[2][1] = 0xFF;
  wide[2][2] = 0xFF;
  ASSERT_EQ(readNewCardBlocks(wide, read), PW_NEWCARD_OK);
  EXPECT_EQ(read.cardNumber, "8388607");

  auto damaged = [&](std::size_t block, std::size_t byte, std::uint8_t value) {
    NewCardBlocks b = *blocks;
    b[block][byte] = value;
    NewCardRead ignored;
    return readNewCardBlocks(b, ignored);
  };
  // A changed directory byte and a changed last byte of the copy block both fail the check.
  EXPECT_EQ(damaged(1, 3, 0), PW_NEWCARD_BAD_CHECK);
  EXPECT_EQ(damaged(4, 15, 0), PW_NEWCARD_BAD_CHECK);
  NewCardBlocks empty = *blocks;
  // An all-zero directory reads as empty rather than as a failed check.
  empty[1].fill(0);
  NewCardRead ignored;
  EXPECT_EQ(readNewCardBlocks(empty, ignored), PW_NEWCARD_READ_EMPTY);
  NewCardBlocks differ = *blocks;
  differ[1][2] = 6;
  // Byte 2 now names sector 6 while byte 0 still names 5. XOR-ing 5 ^ 6 into byte 15 keeps the
  // check passing, so the read gets as far as PW_NEWCARD_READ_SECTORS_DIFFER.
  differ[1][15] ^= 5 ^ 6;  // keep the check byte right
  EXPECT_EQ(readNewCardBlocks(differ, ignored), PW_NEWCARD_READ_SECTORS_DIFFER);
}

}  // namespace
}  // namespace pellowif::ic_cards
