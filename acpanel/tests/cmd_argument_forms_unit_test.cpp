// The argument forms: what each accepts, the bytes it gives, and where it
// stops reading.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "acpanel/commands/argument_forms.h"

namespace acpanel::forms {
namespace {

TEST(ArgumentForms, NumbersAndPairs) {
  EXPECT_EQ(byteNumber("255"), 255);
  EXPECT_EQ(byteNumber("000"), 0);
  EXPECT_EQ(byteNumber("256"), std::nullopt);
  EXPECT_EQ(byteNumber("25"), std::nullopt);   // the zero ends the text
  EXPECT_EQ(byteNumber("2a5"), std::nullopt);
  EXPECT_EQ(byteNumber(nullptr), std::nullopt);
  // The limit is inclusive: 65535 passes and 65536 does not.
  EXPECT_EQ(decimalAtMost("65535", 5, 65535), 65535u);
  EXPECT_EQ(decimalAtMost("65536", 5, 65535), std::nullopt);
  // The two digits go out as they read, so "59" gives 0x59; a hex letter fails.
  EXPECT_EQ(bcdPair("59"), 0x59);
  EXPECT_EQ(bcdPair("5F"), std::nullopt);
  EXPECT_EQ(bcdPairWithin("00", 1, 12), std::nullopt);
  // Either letter case passes.
  EXPECT_EQ(hexPair("aF"), 0xAF);
  EXPECT_EQ(hexPair("G0"), std::nullopt);
  // flag gives the character, while flagBit gives its value.
  EXPECT_EQ(flag("1"), '1');
  EXPECT_EQ(flagBit("1"), 1);
  EXPECT_EQ(flag("2"), std::nullopt);
  EXPECT_EQ(flag(""), std::nullopt);
}

TEST(ArgumentForms, CardsPinsPeriodsAndDays) {
  using Card = std::array<std::uint8_t, 3>;
  // Eight digits: three form a byte and five form a big-endian 16-bit number. So "00100256" gives
  // 01, then 256 as 01 00; either part out of range, or only seven digits, fails.
  EXPECT_EQ(card("25565535"), (Card{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(card("00100256"), (Card{0x01, 0x01, 0x00}));
  EXPECT_EQ(card("25665535"), std::nullopt);
  EXPECT_EQ(card("00165536"), std::nullopt);
  EXPECT_EQ(card("0010001"), std::nullopt);

  using Pin = std::array<std::uint8_t, 2>;
  // In these cases F is the only letter that passes, in either case; A fails.
  EXPECT_EQ(pin("12fF"), (Pin{0x12, 0xFF}));
  EXPECT_EQ(pin("F9F0"), (Pin{0xF9, 0xF0}));
  EXPECT_EQ(pin("12A4"), std::nullopt);

  using Period = std::array<std::uint8_t, 4>;
  EXPECT_EQ(period("08301745"), (Period{0x08, 0x30, 0x17, 0x45}));
  // An all-zero period goes out as AA AA AA AA, while "00000001" stays in BCD.
  EXPECT_EQ(period("00000000"), (Period{0xAA, 0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(period("00000001"), (Period{0x00, 0x00, 0x00, 0x01}));
  EXPECT_EQ(period("23592360"), std::nullopt);
  EXPECT_EQ(period("24000000"), std::nullopt);

  // Three letters in any case are taken, and HOL gives 7; two letters fail.
  EXPECT_EQ(dayCode("SUN"), 0);
  EXPECT_EQ(dayCode("sat"), 6);
  EXPECT_EQ(dayCode("Hol"), 7);
  EXPECT_EQ(dayCode("MO"), std::nullopt);
  EXPECT_EQ(dayCode("XYZ"), std::nullopt);
}

}  // namespace
}  // namespace acpanel::forms
