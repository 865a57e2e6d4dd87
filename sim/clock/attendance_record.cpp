/*
 * Turns attendance records into the byte forms clocks send. These are the 16-byte stored form, the
 * stream form with an XOR check in place of the century byte, and the 32-byte wide form (type 1
 * for model 435, type 2 for any other model). stream_record picks between the two sizes by the
 * model. generate_records builds a repeatable record set through make_record.
 */
#include "sim/clock/attendance_record.h"

#include <chrono>

namespace velsim::clocks {

namespace {

void put_moment_seconds_first(std::uint8_t* to, const DateTime& t) {
  to[0] = bcd(t.second);
  to[1] = bcd(t.minute);
  to[2] = bcd(t.hour);
  to[3] = bcd(t.day);
  to[4] = bcd(t.month);
  to[5] = bcd(t.year);
}

void put_moment_year_first(std::uint8_t* to, const DateTime& t) {
  to[0] = bcd(t.year);
  to[1] = bcd(t.month);
  to[2] = bcd(t.day);
  to[3] = bcd(t.hour);
  to[4] = bcd(t.minute);
  to[5] = bcd(t.second);
}

}  // namespace

RecordBytes stored_record_bytes(const AttendanceRecord& record) {
  RecordBytes bytes{};
  // The card bytes fill b0 upward, and any bytes the card field does not cover stay zero.
  for (std::size_t i = 0; i < record.card.size(); ++i) bytes[i] = record.card[i];
  put_moment_seconds_first(&bytes[8], record.time);
  bytes[14] = record.state;
  // The century byte, e.g. year 2015 gives 20 in BCD.
  bytes[15] = bcd(record.time.year / 100);
  return bytes;
}

RecordBytes stream_record_bytes(const AttendanceRecord& record) {
  auto bytes = stored_record_bytes(record);
  std::uint8_t check = 0;
  // The check covers b0..b14 and overwrites b15, so the stream form carries no century.
  for (std::size_t i = 0; i < 15; ++i) check ^= bytes[i];
  bytes[15] = check;
  return bytes;
}

Bytes wide_record_bytes(const AttendanceRecord& record, const ClockModel& model) {
  Bytes bytes(kWideRecordSize, 0);
  bytes[2] = 1;
  const auto number = record.card_number;
  if (model.number == 435) {
    bytes[0] = 1;
    put_moment_seconds_first(&bytes[5], record.time);
    // Low byte first, e.g. 0x00012345 gives 45 23 01 00 at b21..b24.
    for (int i = 0; i < 4; ++i) bytes[21 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(number >> (8 * i));
    bytes[29] = record.state;
  } else {
    bytes[0] = 2;
    put_moment_year_first(&bytes[9], record.time);
    // The number is written twice, at b21 and b24; the casts drop any bits above the low 24.
    for (const std::size_t at : {21u, 24u}) {
      bytes[at] = static_cast<std::uint8_t>(number >> 16);
      bytes[at + 1] = static_cast<std::uint8_t>(number >> 8);
      bytes[at + 2] = static_cast<std::uint8_t>(number);
    }
    bytes[28] = record.state;
  }
  return bytes;
}

Bytes stream_record(const AttendanceRecord& record, const ClockModel& model) {
  if (stream_record_size(model) == kWideRecordSize) return wide_record_bytes(record, model);
  const auto bytes = stream_record_bytes(record);
  return Bytes(bytes.begin(), bytes.end());
}

AttendanceRecord make_record(const ClockModel& model, std::uint64_t number, const DateTime& time,
                             std::uint8_t state) {
  return {card_field_for(model, number), number, time, state};
}

std::vector<AttendanceRecord> generate_records(std::size_t count, const ClockModel& model) {
  const DateTime first{2015, 3, 2, 7, 0, 0, 1};
  std::vector<AttendanceRecord> records;
  records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // 7919 shares no factor with 50000, so the first 50000 cards never repeat; e.g. i = 1 gives
    // card 17919.
    const auto card = 10000 + (i * 7919) % 50000;
    // Door bits 4-5 cycle every 4 records and state bits 0-1 every 3, e.g. i = 5 gives 0x12.
    const auto state = static_cast<std::uint8_t>((i % 4) << 4 | (i % 3));
    records.push_back(make_record(model, card, advanced(first, std::chrono::seconds(61 * i)), state));
  }
  return records;
}

}  // namespace velsim::clocks
