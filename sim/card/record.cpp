/*
 * Encodes punches in the two record forms. The new-type form is 11 bytes: the 32-bit card, the
 * time packed into 32 bits, the machine, the flag and a zero byte. The old-type form has 6 or 8
 * bytes depending on the card-length setting and packs the date, time, machine and flag into four
 * bytes, losing the high bits of each.
 */
#include "sim/card/record.h"

#include <stdexcept>

namespace velsim {

namespace {

void put_be32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Years 2000..2063 fit 6 bits; month 4, day 5, hour 5, minute 6 and second 6 bits fill the
// remaining 26.
std::uint32_t packed_time(const DateTime& t) {
  const auto field = [](int value, unsigned bits) { return static_cast<std::uint32_t>(value) & ((1u << bits) - 1); };
  return field(t.year - 2000, 6) << 26 | field(t.month, 4) << 22 | field(t.day, 5) << 17 | field(t.hour, 5) << 12 |
         field(t.minute, 6) << 6 | field(t.second, 6);
}

}  // namespace

Bytes encode_new_type_record(const PunchRecord& record) {
  Bytes out;
  out.reserve(kNewTypeRecordSize);
  put_be32(out, record.card);
  put_be32(out, packed_time(record.time));
  out.push_back(record.machine);
  out.push_back(record.flag);
  out.push_back(0x00);
  return out;
}

bool is_old_card_length(int card_length) {
  return card_length == kShortCardLength || card_length == kLongCardLength;
}

std::size_t old_type_record_size(int card_length) {
  // Only the two known card lengths are accepted; the short one gives 6-byte records and the long
  // one 8.
  if (!is_old_card_length(card_length)) throw std::invalid_argument("card length must be 6 or 10");
  return card_length == kShortCardLength ? 6 : 8;
}

Bytes encode_old_type_record(const PunchRecord& record, int card_length) {
  Bytes out;
  if (old_type_record_size(card_length) == 6) {
    // The short form keeps only the card's low 16 bits, so card 70000 is sent as 4464.
    out = {static_cast<std::uint8_t>(record.card >> 8), static_cast<std::uint8_t>(record.card)};
  } else {
    put_be32(out, record.card);
  }
  const auto& t = record.time;
  // Only machines 0..31 survive: the top three bits go into the hour byte's bits 5-7 and the low
  // two into the minute byte's bits 6-7; machine 13 adds 0x60 to the hour byte and 0x40 to the
  // minute byte.
  const unsigned machine = record.machine & 0x1F;
  // The year keeps four bits, so only 2000..2015 come through; 2016 reads as 2000.
  out.push_back(static_cast<std::uint8_t>(((t.year - 2000) & 0x0F) << 4 | (t.month & 0x0F)));
  // Only the flag's two top bits travel, beside the day in the low six bits.
  out.push_back(static_cast<std::uint8_t>((t.day & 0x3F) | (record.flag & 0xC0)));
  out.push_back(static_cast<std::uint8_t>((t.hour & 0x1F) | (machine >> 2) << 5));
  out.push_back(static_cast<std::uint8_t>((t.minute & 0x3F) | (machine & 0x03) << 6));
  return out;
}

}  // namespace velsim
