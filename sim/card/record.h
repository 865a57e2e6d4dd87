// One punch as a terminal stores it, and the byte forms in which terminals of
// each generation keep and send it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/core/bytes.h"
#include "sim/core/date_time.h"

namespace velsim {

struct PunchRecord {
  std::uint32_t card = 0;
  DateTime time;  // the weekday is not stored
  std::uint8_t machine = 1;
  // New-type terminals keep the whole byte (its nibbles are the DC status);
  // old-type terminals keep bits 6-7. 64 or more: the host adds 30 to the
  // machine number, 128 or more: 60.
  std::uint8_t flag = 0;
};

inline constexpr std::size_t kNewTypeRecordSize = 11;

// 11 bytes: card (32-bit big-endian); time as a 32-bit big-endian bit field,
// from the top: year-2000 (6 bits), month (4), day (5), hour (5), minute (6),
// second (6); machine number; flag byte; a spare 0x00.
Bytes encode_new_type_record(const PunchRecord& record);

// Old-type terminals keep records by their card-length setting: 6 gives
// 6-byte records with 16-bit cards, 10 gives 8-byte records with 32-bit cards.
inline constexpr int kShortCardLength = 6;
inline constexpr int kLongCardLength = 10;
bool is_old_card_length(int card_length);
// 6 or 8.
std::size_t old_type_record_size(int card_length);

// Card (2 or 4 bytes big-endian), then four bytes: year-2000 in the high
// nibble and month in the low one; day in bits 0-5 and the flag's bits 6-7;
// hour in bits 0-4 and machine-number bits 4-2 in bits 5-7; minute in bits
// 0-5 and machine-number bits 1-0 in bits 6-7. Only years 2000-2015 and
// machine numbers 0-31 fit; larger values keep their low bits.
Bytes encode_old_type_record(const PunchRecord& record, int card_length);

}  // namespace velsim
