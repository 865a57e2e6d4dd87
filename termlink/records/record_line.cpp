/*
 * Turns punch and canteen values into the text fields of record lines: zero-padded numbers, card
 * text of a given width, the two jh digits, and whole lines in FORMAT order, plus the DC status,
 * old-type real-time and canteen layouts. The local helpers build the two-digit, yyyymmdd and
 * hh:mi pieces that the line functions join.
 */
#include "termlink/records/record_line.h"

#include <cctype>

namespace termlink::records {

namespace {

std::string two(int value) { return padded(static_cast<std::uint64_t>(value), 2); }
std::string date(const Punch& p) { return padded(static_cast<std::uint64_t>(p.year), 4) + two(p.month) + two(p.day); }
std::string clock(const Punch& p) { return two(p.hour) + ":" + two(p.minute); }

}  // namespace

std::string padded(std::uint64_t value, int width) {
  std::string digits = std::to_string(value);
  // Pads only when shorter and never cuts: padded(7, 2) is "07", while padded(123, 2) stays "123".
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

int cardWidthOfCode(int code) {
  switch (code) {
    case 2: case 5: case 6: return 6;
    case 3: case 8: return 8;
    default: return 10;
  }
}

std::string cardText(std::uint32_t card, int width, bool cut) {
  std::string text = padded(card, width);
  // Cutting keeps the last width digits: card 1234567 at width 6 gives "234567" when cut and
  // "1234567" otherwise.
  if (cut && static_cast<int>(text.size()) > width) text.erase(0, text.size() - static_cast<std::size_t>(width));
  return text;
}

std::string machineText(int number) {
  std::string text = std::to_string(number);
  // Keeps the last two digits, then pads: 123 gives "23", 5 gives "05".
  if (text.size() > 2) text.erase(0, text.size() - 2);
  return text.size() < 2 ? "0" + text : text;
}

std::string machineTextOfAddress(const std::string& ip) {
  const std::string last = ip.size() >= 2 ? ip.substr(ip.size() - 2) : ip;
  const bool number = last.size() == 2 && std::isdigit(static_cast<unsigned char>(last[0])) &&
                      std::isdigit(static_cast<unsigned char>(last[1]));
  if (number) return last;
  return "0" + (ip.empty() ? std::string() : ip.substr(ip.size() - 1));
}

std::string recordLine(const Punch& p, int format, const std::string& card, const std::string& jh) {
  switch (format) {
    case 1: return card + date(p) + clock(p) + jh;
    case 2: return date(p) + clock(p) + card + jh;
    case 3: return clock(p) + date(p) + card + jh;
    default: return card + clock(p) + date(p) + jh;
  }
}

// Flag 0x1A gives "1" then "10", so "110"; flag 0x80 gives "80".
std::string dcStatus(std::uint8_t flag) { return std::to_string(flag >> 4) + std::to_string(flag & 0x0F); }

std::string realtimeOldLine(const Punch& p, const std::string& card, const std::string& jh) {
  // Unlike recordLine, there is no ":" between hour and minute: 08:05 becomes "0805".
  return card + date(p) + two(p.hour) + two(p.minute) + jh;
}

std::string canteenLine(const CanteenRecord& r) {
  return std::to_string(r.kind) + " " + padded(r.card, 10) + " " + padded(static_cast<std::uint64_t>(r.multiplier), 3) +
         " " + r.sign + padded(r.amount, 6) + " " + padded(static_cast<std::uint64_t>(r.year), 4) + two(r.month) +
         two(r.day) + " " + two(r.hour) + ":" + two(r.minute) + ":" + two(r.second) + " " +
         padded(static_cast<std::uint64_t>(r.terminal), 4);
}

}  // namespace termlink::records
