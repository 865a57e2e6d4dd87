/*
 * Checks the modem text validators. Init texts take letters, digits and %, = and & up to 40
 * characters, including the empty text and the default. Dial numbers take 1 to 15 dial characters;
 * a space, CR, semicolon, plus, P or lower-case w is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "acpanel/modem.h"

namespace {

namespace modem = acpanel::modem;

TEST(ModemTexts, InitTextTakesLettersDigitsAndThreeSignsUpTo40) {
  EXPECT_TRUE(modem::validInit(""));
  EXPECT_TRUE(modem::validInit(modem::kDefaultInit));
  EXPECT_TRUE(modem::validInit("%c0s0=2&w"));
  EXPECT_TRUE(modem::validInit(std::string(40, 'E')));
  EXPECT_FALSE(modem::validInit(std::string(41, 'E')));
  for (const char* bad : {"E0 V0", "S0=1\r", "X4;", "+++", "H0\x81"}) EXPECT_FALSE(modem::validInit(bad)) << bad;
}

TEST(ModemTexts, NumberTakesDialCharactersUpTo15) {
  for (const char* good : {"0", "0123456789", "*70,9W123#", "123456789012345"}) {
    EXPECT_TRUE(modem::validNumber(good)) << good;
  }
  for (const char* bad : {"", "1234567890123456", "555;H", "555 1234", "+4930", "P123", "12\r", "9w5551234"}) {
    EXPECT_FALSE(modem::validNumber(bad)) << bad;
  }
}

}  // namespace
