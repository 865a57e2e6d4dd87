#include <gtest/gtest.h>

#include "pellowif/card_field.h"
#include "pellowif/pellowif.h"

namespace cf = pellowif::card_field;

namespace {

// The field of a field text (b7 first).
cf::Field field(const char* h) {
  cf::Field f{};
  EXPECT_TRUE(cf::fieldOf(h, f)) << h;
  return f;
}

}  // namespace

TEST(CardField, DecodesEachFormForEachReaderType) {
  struct Case {
    const char* h;
    cf::Clock clock;
    const char* text;
    int kind;
  };
  const Case cases[] = {
      {"1200000000000000", {1, 547, 1.0}, "00000", PW_CARD_EMPTY},
      {"0000000000123456", {1, 547, 1.0}, "123456", PW_CARD_756},     // leading zeros at 9, 10 dropped
      {"0000000001234567", {1, 547, 1.0}, "1234567", PW_CARD_756},
      {"0000000000012345", {1, 735, 1.28}, "12345", PW_CARD_756},     // special group window
      {"0000001234567890", {0, 547, 1.0}, "1234567890", PW_CARD_SITE},
      {"1200000041000042", {0, 547, 1.0}, "0041000042", PW_CARD_SITE},
      {"EF12345600012345", {1, 547, 1.0}, "5600012345", PW_CARD_SITE},
      {"1200000000004142", {1, 547, 1.0}, "A42", PW_CARD_735},        // 1 letter, 2 digits
      {"0400000000001234", {1, 547, 1.0}, "1234", PW_CARD_735},
      {"8011223344556677", {2, 547, 1.0}, "8011223344556677", PW_CARD_EMPTY},  // hex form
  };
  for (const auto& c : cases) {
    const auto card = cf::decode(field(c.h), c.clock);
    EXPECT_EQ(card.text, c.text) << c.h;
    EXPECT_EQ(card.kind, c.kind) << c.h;
  }
}

TEST(CardField, PackedCodesThatDoNotFitAreShownInHex) {
  // b7 up to 0x70 may announce more letters and digits than seven bytes hold.
  for (const char* h : {"6F11223344556677", "5611223344556677", "0F11223344556677", "4711223344556677"}) {
    const auto card = cf::decode(field(h), {1, 547, 1.0});
    EXPECT_EQ(card.text, h);
    EXPECT_LE(card.text.size(), cf::kLongestCardText);
  }
  // Every b7 with every reader type stays within the field.
  for (int b7 = 0; b7 < 256; ++b7) {
    for (int reader = 0; reader <= 3; ++reader) {
      cf::Field f{0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, static_cast<std::uint8_t>(b7)};
      EXPECT_LE(cf::decode(f, {reader, 547, 1.0}).text.size(), cf::kLongestCardText);
    }
  }
}

TEST(CardField, PackedExtraDigit) {
  // Three digits: the odd one is the high nibble of byte 1.
  EXPECT_EQ(cf::decode(field("0300000000009123"), {1, 547, 1.0}).extraDigit, 9);
  // Two digits and one letter: the low nibble of byte L + D/2 = 2.
  EXPECT_EQ(cf::decode(field("1200000000074142"), {1, 547, 1.0}).extraDigit, 7);
}

TEST(CardField, NumericLayoutModels) {
  const auto withReader = cf::decode(field("0102030405A60708"), {1, 435, 1.0});
  // (low nibble of b2) * 65536 + b1 * 256 + b0
  EXPECT_EQ(withReader.text, std::to_string(0x6 * 65536 + 0x07 * 256 + 0x08));
  EXPECT_EQ(withReader.extras[0], 0x02 + 256 * 0x01);
  EXPECT_EQ(withReader.extras[1], 0x04 + 256 * 0x03);
  EXPECT_EQ(withReader.extras[2], 0xA * 256 + 0x05);
  EXPECT_EQ(cf::decode(field("0000000000000001"), {1, 437, 1.0}).text, "00001");
  EXPECT_EQ(cf::decode(field("0102030405A60708"), {0, 427, 1.0}).text, "0405A60708");
}

TEST(CardField, RecordCodecOfTheBulkTextForms) {
  std::array<std::uint8_t, 16> r{0x11, 0x22, 0x33, 0x44, 0x55, 0, 0, 236};
  EXPECT_EQ(cf::recordCodec(r), "1122334455");
  r[7] = 252;
  EXPECT_EQ(cf::recordCodec(r), "5544332211");
  r[7] = 239;
  EXPECT_EQ(cf::recordCodec(r), "5544332211");
  EXPECT_EQ(cf::specialCode(cf::Field{1, 0, 0, 0, 0, 0, 0, 0xFC}), 0xFC);
  EXPECT_EQ(cf::specialCode(cf::Field{1, 0, 0, 0, 0, 0, 0, 0xF0}), 0);
}
