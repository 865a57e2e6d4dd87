// The record layouts clocks send: stored records of 16 bytes (block
// frames), stream records (the same with a check byte in place of the
// century) and the wide 32-byte stream records, into the structures
// callers see.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pellowif/card_field.h"
#include "pellowif/pellowif.h"

namespace pellowif::record_layouts {

inline constexpr std::size_t kRecordSize = 16;
inline constexpr std::size_t kWideRecordSize = 32;

// "yyyyMMddhhnnss" of BCD bytes: century, year, month, day, hour, minute,
// second.
std::string bcdDateTime(std::uint8_t century, std::uint8_t year, std::uint8_t month, std::uint8_t day,
                        std::uint8_t hour, std::uint8_t minute, std::uint8_t second);

// A stream record of 16 bytes; its check-error flag from b15.
void fillStreamRecord(std::span<const std::uint8_t, 16> r, const card_field::Clock& clock, ClockRecord& out);

// A wide stream record of 32 bytes.
void fillWideRecord(std::span<const std::uint8_t, 32> r, ClockRecord& out);

// A stored record of a block frame.
void fillBatchRecord(std::span<const std::uint8_t, 16> r, const card_field::Clock& clock, BatchRecord& out);

}  // namespace pellowif::record_layouts
