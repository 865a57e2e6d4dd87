// The text forms of records that single-record reads and real-time polls
// answer with.
#pragma once

#include <cstdint>
#include <string>

#include "sim/clock/attendance_record.h"
#include "sim/clock/models.h"

namespace velsim::clocks {

// Upper-case hex of every byte, in order.
std::string hex_text(ByteView bytes);
// The upper-case hex digit of the low nibble of `value`, and the two of its low byte.
char hex_digit(unsigned value);
std::string hex_pair(unsigned value);

// A single record ("CB", "CA", "CA1"). Order 1: "yyMMddhhnn", the state
// character and the card (its ten digits for reader type 0, else the field's
// 16 digits). Orders 2 and 3: "yyyyMMddhhnnss", the state character, the low
// nibble of the state as a hex digit, "," and the field's 16 digits.
std::string single_record_text(const AttendanceRecord& record, const ClockModel& model);

// The state character: the high nibble of the state as a hex digit.
char state_character(std::uint8_t state);

// The reply to a real-time poll ("EO") holding `record`:
// - model 547: 30 hex digits of 15 bytes, card field b0..b7, the moment as
//   BCD seconds first, the state;
// - model 563: 18 hex digits of the card field and the state;
// - model 435 with reader type 1: the card field's bytes in 16 hex digits,
//   the moment as "yyMMddhhnnss" and the low nibble of the state (29 characters);
// - other models: the card's ten digits.
std::string realtime_record_text(const AttendanceRecord& record, const ClockModel& model);

}  // namespace velsim::clocks
