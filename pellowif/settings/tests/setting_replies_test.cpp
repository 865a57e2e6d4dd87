// Readings of the clock's replies to the settings reads; a reply that does
// not parse gives nothing.
#include <gtest/gtest.h>

#include "pellowif/settings/setting_replies.h"

namespace pellowif::settings::replies {
namespace {

// Two pairs are the minimum, later pairs appear as the reply grows, and odd lengths or non-hex
// pairs fail.
TEST(SettingReplies, ModeBytesComeInHexPairs) {
  using Modes = std::optional<std::array<int, 4>>;
  EXPECT_EQ(modeBytes("0102"), (Modes{{1, 2, 0, 0}}));
  EXPECT_EQ(modeBytes("010203"), (Modes{{1, 2, 3, 0}}));
  // Eight characters is longer than 7, so pair 4 is read: 0A gives 10.
  EXPECT_EQ(modeBytes("0102030A"), (Modes{{1, 2, 3, 10}}));
  EXPECT_FALSE(modeBytes("01")) << "no pair 2";
  EXPECT_FALSE(modeBytes(""));
  // Five characters is odd and is refused before any pair is read.
  EXPECT_FALSE(modeBytes("01020"));
  EXPECT_FALSE(modeBytes("01ZZ"));
}

TEST(SettingReplies, SmallValues) {
  // Swapped: the second digit 7 gives 8 first, the first digit F gives 16 second.
  EXPECT_EQ(cardLength("F7"), (std::pair{8, 16}));
  EXPECT_FALSE(cardLength("F"));
  // 0x23 has low part 3 and high part 2, written low first.
  EXPECT_EQ(cardStyle(0x23), "0302");
  EXPECT_FALSE(cardStyle(0x1000)) << "v / 16 beyond a byte";
  const std::pair<const char*, int> keys[] = {{"0", '0'}, {"9", '9'}, {"10", '*'}, {"11", '#'},
                                              {"12", 'U'}, {"13", 'D'}, {"14", 27},  {"15", 13}};
  for (const auto& [reply, key] : keys) EXPECT_EQ(keyboardKey(reply), key) << reply;
  // Only 0-15 index the key table.
  EXPECT_FALSE(keyboardKey("16"));
  EXPECT_FALSE(keyboardKey("x"));
  EXPECT_EQ(fourDecimalBytes("01020304"), 0x01020304);
  EXPECT_FALSE(fourDecimalBytes("0102030"));
}

TEST(SettingReplies, BellsEndAtTheFirstEntryOutOfRange) {
  // Entries: third, second, first as BCD, then the fourth as a byte.
  const std::array<std::uint8_t, 16> block{0x01, 0x30, 0x08, 5,  0x02, 0x45, 0x17, 99,
                                           0x00, 0x00, 0x25, 5,  0x01, 0x00, 0x09, 5};
  // Entry 1 reads 8, 30, 1 from bytes 08, 30, 01, plus 5. Entry 3's first value is 25, above 24,
  // so entry 4 is never read.
  EXPECT_EQ(bellsOf(block), (std::vector<Bell>{{8, 30, 1, 5}, {17, 45, 2, 99}})) << "hour 25 ends the block";
  std::array<std::uint8_t, 16> blank{};
  blank.fill(0xFF);
  // Each fourth byte is 255, which is at least 100, so the very first entry ends the block.
  EXPECT_TRUE(bellsOf(blank).empty());
}

TEST(SettingReplies, TimedPeriodsSkipUnusedEntries) {
  // Entries starting FF and 25 are both at or above 0x25 and are skipped; the entries after them
  // are still kept.
  const auto periods = timedPeriods("08 00 12 00 FF FF FF FF 13 30 17 30 25 00 00 00");
  ASSERT_TRUE(periods);
  EXPECT_EQ(*periods, (std::vector<Period>{{0x08, 0x00, 0x12, 0x00}, {0x13, 0x30, 0x17, 0x30}}));
  EXPECT_EQ(hourMinute(0x13, 0x30), "1330");
  // Seven digits, and 34 digits, both miss the required 32.
  EXPECT_FALSE(timedPeriods("0800120"));
  EXPECT_FALSE(timedPeriods(std::string(34, '0')));
}

TEST(SettingReplies, LastCardsOfLettersAndDigits) {
  // Two letters ("AB") and five digits: a tail of 2 x 2 + 5 + 1 characters.
  EXPECT_EQ(lastCardLettersAndDigits("2500004142012345"), "AB12345");
  // No letters and four digits: a tail of 4, the last four characters.
  EXPECT_EQ(lastCardLettersAndDigits("0400000000001234"), "1234");
  // 7 letters and 15 digits need 14 + 15 + 1 = 30 characters, more than the 14 after the counts.
  EXPECT_FALSE(lastCardLettersAndDigits("7F00000000001234")) << "a tail longer than the reply";
  EXPECT_FALSE(lastCardLettersAndDigits("123"));
}

TEST(SettingReplies, ClockStateFieldsAreDecoded) {
  // 1B = 011011: pairs 01 10 11 give 1 2 3, written last pair first; 5 =
  // 0101 and 1 = 01 bit 0 first; A = bits 0101, 3 = 3 and 0, 7 = 7.
  EXPECT_EQ(clockState("1B,5,,1,A37"), "321,1010,10,0101,30,7,");
  // Empty fields add nothing, leaving only field 1's "1".
  EXPECT_EQ(clockState("1,,,,"), "1");
  // An empty reply gives an empty field 1 and empty text, not nothing.
  EXPECT_EQ(clockState(""), "");
  // G is not hex, so field 1 fails.
  EXPECT_FALSE(clockState("G,1"));
  EXPECT_FALSE(clockState("1,1,1,1,Z"));
}

TEST(SettingReplies, HexPairsAndConfigurationValues) {
  EXPECT_EQ(charactersOf("415A"), "AZ");
  EXPECT_FALSE(charactersOf("415"));
  EXPECT_EQ(configValue("0005"), "0,5");
  EXPECT_FALSE(configValue("00"));
}

}  // namespace
}  // namespace pellowif::settings::replies
