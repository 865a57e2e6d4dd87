/*
 * Decodes raw record bytes into the ClockRecord and BatchRecord structures. Cards come from
 * card_field::decode on the leading field bytes. Moments are built from BCD bytes printed as two
 * hex digits each. Multi-byte numbers are big-endian, except the card number of wide type 1 and
 * the batch numbers, which are little-endian.
 */
#include "pellowif/record_layouts.h"

#include <cstdio>
#include <cstring>

#include "pellowif/hex.h"
#include "pellowif/out_text.h"

namespace pellowif::record_layouts {

namespace {

card_field::Field fieldOf(std::span<const std::uint8_t> r) {
  card_field::Field f{};
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = r[i];
  return f;
}

// For example, bytes 0x01 0x02 give 258.
unsigned be16(std::span<const std::uint8_t> r, std::size_t at) { return (r[at] << 8) | r[at + 1]; }
unsigned be24(std::span<const std::uint8_t> r, std::size_t at) {
  return (static_cast<unsigned>(r[at]) << 16) | (r[at + 1] << 8) | r[at + 2];
}

std::string twoDigitsEach(std::span<const std::uint8_t> bytes) {
  std::string text;
  char pair[8];
  for (std::uint8_t b : bytes) {
    // Each byte is taken modulo 100 and printed as two decimal digits; for example, 0x7B (123)
    // gives "23".
    std::snprintf(pair, sizeof pair, "%.2u", static_cast<unsigned>(b % 100));
    text += pair;
  }
  return text;
}

}  // namespace

std::string bcdDateTime(std::uint8_t century, std::uint8_t year, std::uint8_t month, std::uint8_t day,
                        std::uint8_t hour, std::uint8_t minute, std::uint8_t second) {
  // A BCD byte such as 0x24 prints as "24"; a byte that is not BCD gives hex letters.
  return hex::byte(century) + hex::byte(year) + hex::byte(month) + hex::byte(day) + hex::byte(hour) +
         hex::byte(minute) + hex::byte(second);
}

void fillStreamRecord(std::span<const std::uint8_t, 16> r, const card_field::Clock& clock, ClockRecord& out) {
  std::uint8_t check = 0;
  // b15 must equal the XOR of b0..b14. A mismatch only sets checkError; the record is still
  // filled.
  for (std::size_t i = 0; i < 15; ++i) check ^= r[i];
  out.checkError = check != r[15] ? 1 : 0;
  const auto field = fieldOf(r);
  const auto card = card_field::decode(field, clock);
  copyField(out.card, card.text);
  // b8 is the second and b13 the year, and the century is fixed at 0x20.
  copyField(out.dateTime, bcdDateTime(0x20, r[13], r[12], r[11], r[10], r[9], r[8]));
  out.state = r[14];
  out.extra1 = card.extras[0];
  out.extra2 = card.extras[1];
  out.extra3 = card.extras[2];
  out.specialCode = card_field::specialCode(field);
}

void fillWideRecord(std::span<const std::uint8_t, 32> r, ClockRecord& out) {
  out.checkError = 0;
  out.recordType = r[0];
  out.number1 = static_cast<int32_t>(be16(r, 1));
  out.number2 = static_cast<int32_t>(be16(r, 3));
  char text[24];
  if (r[0] == 1) {
    // Type 1 puts the year at b10 and the second at b5; other types run upward from the year at
    // b9.
    copyField(out.dateTime, bcdDateTime(0x20, r[10], r[9], r[8], r[7], r[6], r[5]));
    out.number3 = static_cast<int32_t>(be16(r, 11));
    out.extra1 = static_cast<int32_t>(be24(r, 16));
    out.extra2 = static_cast<int32_t>(be24(r, 13));
    // The card number is little-endian in b21..b24, while the value is big-endian in b25..b28.
    const std::uint32_t cardNumber = r[21] | (r[22] << 8) | (r[23] << 16) | (static_cast<std::uint32_t>(r[24]) << 24);
    std::snprintf(text, sizeof text, "%u", cardNumber);
    copyField(out.card, text);
    const std::uint32_t value = (static_cast<std::uint32_t>(r[25]) << 24) | (r[26] << 16) | (r[27] << 8) | r[28];
    std::snprintf(text, sizeof text, "%u", value);
    copyField(out.text1, text);
    out.state = r[29];
    return;
  }
  out.number3 = static_cast<int32_t>(be16(r, 5));
  out.extra3 = static_cast<int32_t>(be16(r, 7));
  copyField(out.dateTime, bcdDateTime(0x20, r[9], r[10], r[11], r[12], r[13], r[14]));
  out.extra1 = static_cast<int32_t>(be24(r, 15));
  out.extra2 = static_cast<int32_t>(be24(r, 18));
  std::snprintf(text, sizeof text, "%u", be24(r, 21));
  copyField(out.card, text);
  out.state = r[28];
  // The text depends on the type. Type 2 gives the number in b24..b26. Type 3 with state 10 gives
  // three bytes as digits, and with state 13 gives four. Type 4 gives three hex bytes.
  if (r[0] == 2) {
    std::snprintf(text, sizeof text, "%u", be24(r, 24));
    copyField(out.text1, text);
  } else if (r[0] == 3 && r[28] == 10) {
    copyField(out.text3, twoDigitsEach(r.subspan(24, 3)));
  } else if (r[0] == 3 && r[28] == 13) {
    copyField(out.text2, twoDigitsEach(r.subspan(24, 4)));
  } else if (r[0] == 4) {
    copyField(out.text2, hex::byte(r[24]) + hex::byte(r[25]) + hex::byte(r[26]));
  }
}

void fillBatchRecord(std::span<const std::uint8_t, 16> r, const card_field::Clock& clock, BatchRecord& out) {
  // The output is reset first, so fields not set below stay zero.
  out = BatchRecord{};
  const auto field = fieldOf(r);
  const auto card = card_field::decode(field, clock);
  copyField(out.card, card.text);
  // Stored records carry the century in b15, where stream records have the check byte.
  copyField(out.dateTime, bcdDateTime(r[15], r[13], r[12], r[11], r[10], r[9], r[8]));
  if (card.kind == PW_CARD_SITE && !card_field::numericLayoutModel(clock.model)) copyField(out.site, card.site);
  out.state = r[14];
  const bool own = clock.model == 435 || clock.model == 437;
  if (own) {
    out.flag = 0;
  } else if (clock.model == 567) {
    out.flag = '0' + (r[14] >> 6);
  } else {
    out.flag = (r[14] >> 4) == 4 ? 0 : '0' + (r[14] >> 4);
  }
  if (card.kind == PW_CARD_735) out.extra = card.extraDigit;
  // With a reader type above 0, extra is the high nibble of b2 × 256 + b3, and number2 is
  // little-endian b4..b5.
  if (own && clock.readerType > 0) out.extra = (r[2] >> 4) * 256 + r[3];
  if (own) out.number1 = static_cast<uint16_t>(r[6] + 256 * r[7]);
  if (own && clock.readerType > 0) out.number2 = static_cast<uint16_t>(r[4] + 256 * r[5]);
  out.specialCode = card_field::specialCode(field);
}

}  // namespace pellowif::record_layouts
