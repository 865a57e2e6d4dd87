/*
 * Builds records and turns them into reply data bytes. single_read_bytes is the base;
 * transaction_bytes adds the flag bit, event_bytes drops the site and card, and the older layout
 * swaps the packed time for older_time. generate_records gives test data that is the same on every
 * run.
 */
#include "sim/panel/records.h"

namespace velsim::panels {

namespace {

unsigned seconds_of_day(const DateTime& t) { return static_cast<unsigned>(t.hour * 3600 + t.minute * 60 + t.second); }

}  // namespace

Record transaction(std::uint8_t site, std::uint16_t card, const DateTime& when, std::uint8_t code,
                   std::uint8_t flag) {
  return Record{Record::Kind::Transaction, site, card, when, code, flag};
}

Record event(const DateTime& when, std::uint8_t code, std::uint8_t flag) {
  return Record{Record::Kind::Event, 0, 0, when, code, flag};
}

// Only the last two decimal digits are kept: 42 gives 0x42 and 123 gives 0x23.
std::uint8_t to_bcd(int value) { return static_cast<std::uint8_t>(((value / 10) % 10) << 4 | value % 10); }

int from_bcd(std::uint8_t value) {
  if ((value >> 4) > 9 || (value & 0x0F) > 9) return -1;
  return (value >> 4) * 10 + (value & 0x0F);
}

Bytes packed_time(const DateTime& when) {
  const unsigned s = seconds_of_day(when);
  const unsigned day = static_cast<unsigned>(when.day);
  // The year keeps 6 bits within the century, so 2024 gives 24.
  const unsigned year = static_cast<unsigned>(when.year % 100) & 0x3F;
  // Traced for 08:30:00 on 15 June 2024: the seconds are 30600 = 0x7788, giving 0x88, 0x77; byte 3
  // is 6<<1 | (15&7)<<5 = 0xEC; byte 4 is (15>>3) | 24<<2 = 0x61.
  return {static_cast<std::uint8_t>(s & 0xFF), static_cast<std::uint8_t>((s >> 8) & 0xFF),
          static_cast<std::uint8_t>(((s >> 16) & 1) | (static_cast<unsigned>(when.month) & 0x0F) << 1 |
                                    (day & 7) << 5),
          static_cast<std::uint8_t>(((day >> 3) & 3) | year << 2)};
}

Bytes older_time(const DateTime& when) {
  const unsigned s = seconds_of_day(when);
  // A day has fewer than 2^17 seconds, so only bit 0 of the seconds' third-byte nibble can be set;
  // day 15 becomes BCD 0x15.
  return {static_cast<std::uint8_t>(s & 0xFF), static_cast<std::uint8_t>((s >> 8) & 0xFF),
          static_cast<std::uint8_t>(((s >> 16) & 0x0F) | (static_cast<unsigned>(when.month) & 0x0F) << 4),
          to_bcd(when.day)};
}

Bytes single_read_bytes(const Record& r) {
  Bytes b{r.site, static_cast<std::uint8_t>(r.card >> 8), static_cast<std::uint8_t>(r.card & 0xFF)};
  append(b, packed_time(r.when));
  b.push_back(r.code);
  return b;
}

Bytes transaction_bytes(const Record& r) {
  Bytes b = single_read_bytes(r);
  // Only bit 0 of the flag is sent, as a whole byte.
  b.push_back(r.flag & 1);
  return b;
}

Bytes event_bytes(const Record& r) {
  Bytes b = packed_time(r.when);
  b.push_back(r.code);
  b.push_back(r.flag & 1);
  return b;
}

Bytes older_transaction_bytes(const Record& r) {
  Bytes b{r.site, static_cast<std::uint8_t>(r.card >> 8), static_cast<std::uint8_t>(r.card & 0xFF)};
  append(b, older_time(r.when));
  b.push_back(r.code);
  b.push_back(r.flag & 1);
  return b;
}

std::vector<Record> generate_records(std::size_t count, Generation generation) {
  std::vector<Record> made;
  made.reserve(count);
  const DateTime start{2015, 3, 2, 7, 0, 0, 1};
  for (std::size_t n = 0; n < count; ++n) {
    const auto when = advanced(start, std::chrono::seconds(61 * static_cast<long>(n)));
    // On a newer panel, records n = 4, 9, 14 and so on become events; an older panel gets
    // transactions only.
    if (generation == Generation::Newer && n % 5 == 4) {
      made.push_back(event(when, static_cast<std::uint8_t>(0x30 + n % 10), static_cast<std::uint8_t>(n & 1)));
    } else {
      // For n = 6 the code is 2<<6 | 1<<3 | 6 = 0x8E, with site 1, card 1006, and a time 366
      // seconds after the start.
      const auto code = static_cast<std::uint8_t>((n % 4) << 6 | (n % 5) << 3 | n % 8);
      made.push_back(transaction(static_cast<std::uint8_t>(1 + n % 3), static_cast<std::uint16_t>(1000 + n % 60000),
                                 when, code, static_cast<std::uint8_t>(n & 1)));
    }
  }
  return made;
}

}  // namespace velsim::panels
