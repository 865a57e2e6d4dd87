// Transaction and event records as a panel keeps and sends them.
//
// Packed date and time (4 bytes): seconds of the day in bits 0-16
// (byte 1, byte 2, byte 3 bit 0), month in byte 3 bits 1-4, day in byte 3
// bits 5-7 (low) and byte 4 bits 0-1 (high), year within the century (0-63)
// in byte 4 bits 2-7. The older layout has no year: seconds bits 16-19 in
// byte 3 bits 0-3, the month in bits 4-7, then the day in BCD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/core/bytes.h"
#include "sim/core/date_time.h"

namespace velsim::panels {

enum class Generation { Older, Newer };

struct Record {
  enum class Kind { Transaction, Event };
  Kind kind = Kind::Transaction;
  std::uint8_t site = 0;    // transactions only
  std::uint16_t card = 0;   // transactions only
  DateTime when;
  std::uint8_t code = 0;    // the code byte of a transaction, the event code of an event
  std::uint8_t flag = 0;    // bit 0 travels
  friend bool operator==(const Record&, const Record&) = default;
};

Record transaction(std::uint8_t site, std::uint16_t card, const DateTime& when, std::uint8_t code,
                   std::uint8_t flag = 0);
Record event(const DateTime& when, std::uint8_t code, std::uint8_t flag = 0);

// The 4 bytes of the packed date and time.
Bytes packed_time(const DateTime& when);
// Bytes 4-7 of an older record: seconds (3 bytes, month in the high nibble of the third), BCD day.
Bytes older_time(const DateTime& when);

// Data bytes of the replies: the 8-byte single read (site, card, packed time, code);
// the 9-byte numbered transaction; the 6-byte event; the 9-byte older transaction.
Bytes single_read_bytes(const Record& r);
Bytes transaction_bytes(const Record& r);
Bytes event_bytes(const Record& r);
Bytes older_transaction_bytes(const Record& r);

// `count` records, the same every run: transactions of sites 1..3 and cards
// 1000.. every 61 seconds from 2015-03-02 07:00; a newer panel's every fifth
// record is an event (code 0x30 + n % 10), an older panel keeps transactions only.
std::vector<Record> generate_records(std::size_t count, Generation generation);

std::uint8_t to_bcd(int value);
int from_bcd(std::uint8_t value);  // -1 when a nibble is not a decimal digit

}  // namespace velsim::panels
