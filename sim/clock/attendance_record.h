// One attendance record as a clock keeps it (a card presented at a moment,
// with a state byte), and the byte forms in which clocks send it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/clock/card_field.h"
#include "sim/clock/models.h"
#include "sim/core/bytes.h"
#include "sim/core/date_time.h"

namespace velsim::clocks {

struct AttendanceRecord {
  CardField card{};
  // The number the reader read, as wide records carry it.
  std::uint64_t card_number = 0;
  DateTime time;  // the weekday is not stored
  // Bits 0-2 and 6-7 the clocking state, bits 4-5 the door number less one.
  std::uint8_t state = 0;
  friend bool operator==(const AttendanceRecord&, const AttendanceRecord&) = default;
};

inline constexpr std::size_t kRecordSize = 16;
inline constexpr std::size_t kWideRecordSize = 32;
using RecordBytes = std::array<std::uint8_t, kRecordSize>;

// Block frames and real-time reads: b0..b7 card field, b8 second, b9 minute,
// b10 hour, b11 day, b12 month, b13 year, b14 state, b15 century (BCD).
RecordBytes stored_record_bytes(const AttendanceRecord& record);

// The record stream's form: as stored, but b15 is the XOR of b0..b14.
RecordBytes stream_record_bytes(const AttendanceRecord& record);

// The wide form of the stream (32 bytes). Model 435 sends type 1: b0 = 1,
// b5..b10 the moment as BCD seconds first, b21..b24 the card number 32-bit
// little-endian, b29 the state. Model 547 sends type 2: b0 = 2, b9..b14 the
// moment as BCD year first, b21..b23 the card number 24-bit big-endian,
// b24..b26 the same number, b28 the state. Every other byte is 0 but b1..b2,
// the 16-bit number 1.
Bytes wide_record_bytes(const AttendanceRecord& record, const ClockModel& model);

// The record as the clock streams it: 16 or 32 bytes by the model.
Bytes stream_record(const AttendanceRecord& record, const ClockModel& model);

// A record of card `number` at `time` as a reader of `model` stores it.
AttendanceRecord make_record(const ClockModel& model, std::uint64_t number, const DateTime& time,
                             std::uint8_t state = 0);

// `count` records, the same for the same arguments: cards 10000-59999, one
// record every 61 seconds from 2015-03-02 07:00:00, states cycling through
// doors 1-4 and states 0-2.
std::vector<AttendanceRecord> generate_records(std::size_t count, const ClockModel& model);

}  // namespace velsim::clocks
