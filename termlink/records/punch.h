// Punch records as terminals deliver them: the 11-byte new-type record, the
// 6- and 8-byte old-type records, and the 17-byte canteen record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace termlink::records {

using ByteSpan = std::span<const std::uint8_t>;

struct Punch {
  std::uint32_t card = 0;
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int machine = 0;
  // New-type: the flag byte (its nibbles are the DC status). Old-type: the
  // byte that carries the flag in bits 6-7.
  std::uint8_t flag = 0;

  // The machine number written into record lines: 60 more when the flag
  // byte is 128 or more, 30 more when it is 64 or more.
  int adjustedMachine() const;
};

inline constexpr std::size_t kNewTypeRecordSize = 11;

// Card 32-bit big-endian; time 32-bit big-endian bit field, from the top:
// year-2000 (6 bits), month (4), day (5), hour (5), minute (6), second (6);
// machine number; flag byte; one byte unused. `bytes` holds 11 bytes.
Punch decodeNewTypeRecord(ByteSpan bytes);

// The old-type record size of a CARDLEN setting: 6 for 6, 8 for 10, nothing
// for any other value.
std::optional<std::size_t> oldTypeRecordSize(int cardLen);

// 6 bytes (16-bit card) or 8 bytes (32-bit card), then: year-2000 high
// nibble, month low nibble; day bits 0-5, flag bits 6-7; hour bits 0-4,
// machine-number bits 4-2 in bits 5-7; minute bits 0-5, machine-number bits
// 1-0 in bits 6-7.
Punch decodeOldTypeRecord(ByteSpan bytes);

// Old-type real-time records count only with a plausible date and time:
// year above 2004, month 1-12, day 1-31, hour up to 23, minute up to 59.
bool plausibleRealtimeRecord(const Punch& punch);

inline constexpr std::size_t kCanteenRecordSize = 17;

struct CanteenRecord {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int kind = 0;
  std::uint32_t card = 0;
  char sign = '+';
  int multiplier = 0;  // 0 when the amount is a plain 24-bit number
  std::uint32_t amount = 0;
  int terminal = 0;
};

// 17 bytes; nothing unless year > 2004, month 1-12, day 1-31, hour <= 23,
// minute <= 59 and kind > 3.
std::optional<CanteenRecord> decodeCanteenRecord(ByteSpan bytes);

}  // namespace termlink::records
