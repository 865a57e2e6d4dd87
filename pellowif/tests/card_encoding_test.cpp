/*
 * Checks the card encodings: each builds the 16-hex-digit field text of a card, or returns nothing
 * when the card does not fit. A table of cases compares each encoded text. Refusals are checked
 * one per line. The packed 735 form is decoded again through card_field to get the card back.
 * byStyle is checked to pick its encoding from the style byte and the reader context.
 */
#include <gtest/gtest.h>

#include "pellowif/card_encoding.h"
#include "pellowif/card_field.h"

namespace ce = pellowif::card_encoding;
namespace cf = pellowif::card_field;

TEST(CardEncoding, EachEncodingLaysOutItsField) {
  struct Case {
    const char* what;
    std::optional<std::string> field;
    const char* expected;
  };
  const Case cases[] = {
      {"raw pads and capitalises", ce::raw("1a2b"), "0000000000001A2B"},
      {"site alone is marked EF", ce::site("12345", std::nullopt), "EFFFFF0000012345"},
      {"empty site is marked EF", ce::site("12345", std::string()), "EFFFFF0000012345"},
      {"four-digit site is marked EF", ce::site("7", std::string("1234")), "EF12340000000007"},
      {"six-digit site is kept", ce::site("99", std::string("12ABCD")), "12ABCD0000000099"},
      {"756: bits 21 and 22, extra in b3..b4", ce::numeric756("1", 0x1234), "0000001234600001"},
      {"435: bit 23", ce::numeric435("1048575"), "00000000008FFFFF"},
      {"435: a byte at 3..6", ce::numeric435("1", {5, 0xAB}), "0000AB0000800001"},
      {"735: 16 hex digits are raw", ce::packed735("0123456789abcdef", 0), "0123456789ABCDEF"},
      {"735: letter and digits", ce::packed735("A42", 0), "1200000000004142"},
      {"735: odd digits take the extra", ce::packed735("123", 9), "0300000000009123"},
  };
  // has_value is asserted first, so a refused case stops the loop before it is dereferenced.
  for (const auto& c : cases) {
    ASSERT_TRUE(c.field.has_value()) << c.what;
    EXPECT_EQ(*c.field, c.expected) << c.what;
  }
}

TEST(CardEncoding, WhatDoesNotFitIsRefused) {
  EXPECT_FALSE(ce::raw("12345678901234567"));            // 17 digits
  EXPECT_FALSE(ce::raw("12G4"));
  EXPECT_FALSE(ce::site("12345678901", std::nullopt));  // 11 digits
  EXPECT_FALSE(ce::site("1", std::string("1234567")));  // 7-digit site
  EXPECT_FALSE(ce::numeric756("1048576", 0));           // above 0xFFFFF
  EXPECT_FALSE(ce::numeric756("1", 0x10000));           // extra above 16 bits
  EXPECT_FALSE(ce::numeric756("1", -1));
  EXPECT_FALSE(ce::numeric756("-1", 0));
  EXPECT_FALSE(ce::numeric435("1", {7, 1}));            // only 3..6 may be set
  EXPECT_FALSE(ce::packed735("ABCDEFG1", 0));           // 7 letters + 1 digit byte
  EXPECT_FALSE(ce::packed735("123456789012345", 0));    // 15 characters
  EXPECT_FALSE(ce::packed735("A1B2", 0));               // letters only lead
}

TEST(CardEncoding, PackedFormDecodesToWhatWasEncoded) {
  struct Case {
    const char* card;
    bool oddDigits;  // the extra digit travels beside the last one
  };
  // Cases with an odd digit count also check that the extra digit 7 comes back from the decode.
  for (const Case c : {Case{"A1", true}, Case{"AB123", true}, Case{"XYZ1234", false}, Case{"1234567890123", true},
                       Case{"Q", false}, Case{"KL90", false}}) {
    const auto text = ce::packed735(c.card, 7);
    ASSERT_TRUE(text) << c.card;
    cf::Field field{};
    ASSERT_TRUE(cf::fieldOf(*text, field));
    // Decoded as for reader type 1, model 547 and version 1.0.
    const auto decoded = cf::decode(field, {1, 547, 1.0});
    EXPECT_EQ(decoded.text, c.card);
    if (c.oddDigits) {
      EXPECT_EQ(decoded.extraDigit, 7) << c.card;
    }
  }
}

TEST(CardEncoding, StyleByteChoosesTheEncoding) {
  const ce::Context reader0{0, 3};
  const ce::Context oldReader{1, 1};
  const ce::Context newReader{1, 3};
  const std::optional<std::string> noSite;
  const std::optional<std::string> site = "12";
  // Style 1 keeps the card text as given.
  EXPECT_EQ(ce::byStyle(1, "A42", noSite, 0, newReader), "A42");
  EXPECT_EQ(ce::byStyle(0x12, "A42", noSite, 0, reader0), "1200000000004142");  // low nibble counts
  EXPECT_EQ(ce::byStyle(3, "1", noSite, 0, reader0), "0000000000600001");
  EXPECT_EQ(ce::byStyle(4, "5", site, 0, newReader), "EFFF120000000005");
  // Style 4 with no site also keeps the text as given.
  EXPECT_EQ(ce::byStyle(4, "5", noSite, 0, newReader), "5");
  EXPECT_EQ(ce::byStyle(0, "5", site, 0, reader0), "EFFF120000000005");
  // With no site, context {1, 1} keeps the text as given, while {1, 3} on the next line packs it.
  EXPECT_EQ(ce::byStyle(0, "A42", noSite, 0, oldReader), "A42");
  EXPECT_EQ(ce::byStyle(0, "A42", noSite, 0, newReader), "1200000000004142");
  // Style 9 keeps the text as given.
  EXPECT_EQ(ce::byStyle(9, "A42", noSite, 0, newReader), "A42");
  // Style 2 refuses a card that does not fit, giving nothing.
  EXPECT_FALSE(ce::byStyle(2, "TOOLONGCARD123", noSite, 0, newReader));
}
