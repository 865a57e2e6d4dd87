/*
 * Renders attendance records as the reply texts of the read commands: hex digits, two-digit date
 * fields and card fields, laid out by model or protocol order. The date helpers build the short
 * and full moment texts from which single_record_text and realtime_record_text are assembled. The
 * hex helpers turn bytes into uppercase digit pairs, high nibble first.
 */
#include "sim/clock/record_texts.h"

#include <cstdio>

namespace velsim::clocks {

namespace {

std::string two_digits(int value) {
  char text[4];
  // % 100 keeps the last two digits, so a value of 123 gives "23".
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

// "yyMMddhhnn"
std::string short_moment(const DateTime& t) {
  return two_digits(t.year) + two_digits(t.month) + two_digits(t.day) + two_digits(t.hour) + two_digits(t.minute);
}

// "yyyyMMddhhnnss"
std::string full_moment(const DateTime& t) {
  // year / 100 supplies the leading century digits, so together with short_moment the year appears
  // in four digits.
  return two_digits(t.year / 100) + short_moment(t) + two_digits(t.second);
}

// The ten digits of the site form (b4..b0).
std::string ten_digits(const CardField& card) { return field_text(card).substr(6); }

}  // namespace

// Masks to the low nibble so callers can pass a whole byte; hex_text and hex_pair rely on this for
// the low digit.
char hex_digit(unsigned value) { return "0123456789ABCDEF"[value & 0xF]; }

std::string hex_pair(unsigned value) { return {hex_digit(value >> 4), hex_digit(value)}; }

std::string hex_text(ByteView bytes) {
  std::string text;
  for (const auto b : bytes) {
    text += hex_digit(b >> 4);
    text += hex_digit(b);
  }
  return text;
}

// Only the high nibble is used: state 0x3A gives '3'.
char state_character(std::uint8_t state) { return hex_digit(state >> 4); }

std::string single_record_text(const AttendanceRecord& record, const ClockModel& model) {
  if (version_order(model.number) == 1) {
    const auto card = model.reader_type == 0 ? ten_digits(record.card) : field_text(record.card);
    return short_moment(record.time) + state_character(record.state) + card;
  }
  // Orders 2 and 3 send both nibbles of the state and then a comma before the card: state 0x3A
  // gives "3A,".
  return full_moment(record.time) + state_character(record.state) + hex_digit(record.state) + "," +
         field_text(record.card);
}

std::string realtime_record_text(const AttendanceRecord& record, const ClockModel& model) {
  const auto& t = record.time;
  if (model.number == 547) {
    Bytes bytes(record.card.begin(), record.card.end());
    // Card bytes, then second, minute, hour, day, month and year each as one bcd byte, then the
    // state byte.
    for (const int v : {t.second, t.minute, t.hour, t.day, t.month, t.year}) bytes.push_back(bcd(v));
    bytes.push_back(record.state);
    return hex_text(bytes);
  }
  if (model.number == 563) {
    Bytes bytes(record.card.begin(), record.card.end());
    bytes.push_back(record.state);
    return hex_text(bytes);
  }
  if (model.number == 435 && model.reader_type == 1) {
    return hex_text(record.card) + short_moment(t) + two_digits(t.second) + hex_digit(record.state);
  }
  // Any other model sends only the ten card digits, with no time or state.
  return ten_digits(record.card);
}

}  // namespace velsim::clocks
