/*
 * Converts between the eight-byte card field and its 16-digit text, and decodes a field into a
 * card text whose layout depends on the clock's model, reader type and version and on b7. decode
 * sends models 427, 435 and 437 to numericLayout. For other models it tries, in this order: an
 * all-zero b0..b6 gives "00000"; a b7 of zero on a reader type above 0 gives the numeric form;
 * reader type 0 or a b7 of 0xEF or more gives the site form; a b7 up to 0x70 tries the packed
 * form. Anything left is the field text itself. recordCodec checks record byte 7 for its site
 * codes before using the same packed decoding.
 */
#include "pellowif/card_field.h"

#include <cstdio>

#include "pellowif/hex.h"

namespace pellowif::card_field {

// Writes b7 first, so b0 ends up as the last two characters; a b0 of 0x12 makes the text end in
// "12".
std::string fieldText(const Field& field) {
  std::string text;
  for (int i = 7; i >= 0; --i) text += hex::byte(field[static_cast<std::size_t>(i)]);
  return text;
}

// Mirrors fieldText: the pair at text position i goes to byte 7 - i. On a non-hex pair it returns
// false, and the bytes written before that pair stay written.
bool fieldOf(const std::string& text, Field& field) {
  if (text.size() != 16) return false;
  for (std::size_t i = 0; i < 8; ++i) {
    const auto b = hex::parseByte(text.substr(2 * i, 2));
    if (!b) return false;
    field[7 - i] = *b;
  }
  return true;
}

bool numericLayoutModel(int model) { return model == 427 || model == 435 || model == 437; }

bool specialGroupModel(int model) { return model == 735 || model == 736 || model == 4317 || model == 4327; }

namespace {

bool lowBytesEmpty(const Field& f) {
  for (int i = 0; i < 7; ++i) {
    if (f[static_cast<std::size_t>(i)] != 0) return false;
  }
  return true;
}

// With reader type 0, the text is the ten hex digits of b4..b0. Otherwise the number is built from
// b2's low nibble, b1 and b0, so it is at most 0xFFFFF, and it is printed with at least five
// digits. For example b2=0x31, b1=0, b0=0x10 gives 65552, and extras[2] = 3*256 + b3.
Card numericLayout(const Field& f, const Clock& clock) {
  Card card;
  if (clock.readerType == 0) {
    card.text = hex::byte(f[4]) + hex::byte(f[3]) + hex::byte(f[2]) + hex::byte(f[1]) + hex::byte(f[0]);
    card.kind = 1;
    card.extras[0] = f[6];
    return card;
  }
  const unsigned number = (f[2] & 0x0FU) * 65536U + f[1] * 256U + f[0];
  char text[16];
  std::snprintf(text, sizeof text, "%.5u", number);
  card.text = text;
  card.kind = 756;
  card.extras[0] = f[6] + 256 * f[7];
  card.extras[1] = f[4] + 256 * f[5];
  card.extras[2] = (f[2] >> 4) * 256 + f[3];
  return card;
}

}  // namespace

// b7 holds the counts: its high nibble is the letter count and its low nibble the digit count.
// Digits fill the low (digits+1)/2 bytes and letters the bytes above them, read top-down as
// characters. For b7=0x23, the letters are b3 then b2 and the digits are the last three hex
// characters. The field is refused when the counts would reach b7.
bool decodePacked(const Field& f, Card& card) {
  const int letters = f[7] >> 4;
  const int digits = f[7] & 0x0F;
  const int digitBytes = (digits + 1) / 2;
  if (letters + digitBytes > 7) return false;
  const std::string h = fieldText(f);
  std::string text;
  for (int i = digitBytes + letters - 1; i >= digitBytes; --i) text += static_cast<char>(f[static_cast<std::size_t>(i)]);
  text += h.substr(16 - static_cast<std::size_t>(digits));
  card.text = text;
  card.kind = 735;
  // An odd count leaves the high nibble of the top digit byte unused (b1 for three digits). An
  // even count takes the low nibble of the byte just above the letters, but only while that byte
  // is below b7.
  if (digits % 2 == 1) {
    card.extraDigit = f[static_cast<std::size_t>(digits / 2)] >> 4;
  } else if (letters + digits / 2 < 7) {
    card.extraDigit = f[static_cast<std::size_t>(letters + digits / 2)] & 0x0F;
  }
  return true;
}

Card decode(const Field& f, const Clock& clock) {
  if (numericLayoutModel(clock.model)) return numericLayout(f, clock);
  Card card;
  const std::string h = fieldText(f);
  const int b7 = f[7];
  // Only b0..b6 are checked here, so a field with just b7 set still reads as "00000", with kind 0.
  if (lowBytesEmpty(f)) {
    card.text = "00000";
    return card;
  }
  if (b7 == 0 && clock.readerType > 0) {
    card.kind = 756;
    // In the version window the text is the last five digits. Otherwise it starts at digit 9 and
    // skips up to two leading zeros, leaving five to seven digits.
    if (specialGroupModel(clock.model) && clock.version >= 1.25 && clock.version < 1.3) {
      card.text = h.substr(11);
    } else {
      std::size_t from = 9;
      while (from < 11 && h[from] == '0') ++from;
      card.text = h.substr(from);
    }
    return card;
  }
  // The card is b4..b0 (ten digits) and the site is b7..b5 (six digits).
  if (clock.readerType == 0 || b7 >= 0xEF) {
    card.kind = 1;
    card.text = h.substr(6);
    card.site = h.substr(0, 6);
    return card;
  }
  if (b7 <= 0x70 && decodePacked(f, card)) return card;
  card.text = h;
  return card;
}

int specialCode(const Field& f) {
  const int b7 = f[7];
  return (b7 >= 0xEC && b7 <= 0xEF) || (b7 >= 0xFA && b7 <= 0xFD) ? b7 : 0;
}

std::string recordCodec(std::span<const std::uint8_t, 16> record) {
  const int k = record[7];
  auto digitsOf = [&](bool reversed) {
    std::string text;
    for (int i = 0; i < 5; ++i) text += hex::byte(record[static_cast<std::size_t>(reversed ? 4 - i : i)]);
    return text;
  };
  // These codes take b0..b4 as received; 252 and 239 take them in reverse, b4..b0. Only record
  // bytes 0..7 are ever read.
  if ((k >= 236 && k <= 238) || (k >= 250 && k <= 253)) return digitsOf(k == 252);
  if (k == 239) return digitsOf(true);
  Field f{};
  for (std::size_t i = 0; i < 8; ++i) f[i] = record[i];
  Card card;
  if (decodePacked(f, card)) return card.text;
  return fieldText(f);
}

std::string recordCodec(std::string_view hex32) {
  const auto bytes = hex::parseBytes(hex32.substr(0, 32));
  if (bytes && bytes->size() == 16) return recordCodec(std::span<const std::uint8_t, 16>(bytes->data(), 16));
  std::string text;
  // A record that does not parse as 16 bytes falls back to reversing its first five pairs
  // unchecked, so "0102030405…" gives "0504030201". The result is empty when the record has fewer
  // than ten characters.
  for (int i = 4; i >= 0 && hex32.size() >= 10; --i) text += hex32.substr(static_cast<std::size_t>(2 * i), 2);
  return text;
}

}  // namespace pellowif::card_field
