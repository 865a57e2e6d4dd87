/*
 * Reads the hex and decimal digit fields of clock commands and the several forms in which they
 * carry a clock ID. Every ID reading rejects values outside 1..kMaxClockId. ids_written_twice and
 * polled_ids return each reading that fits and leave the choice between them to the caller.
 */
#include "sim/clock/addressing.h"

#include <cstdio>

#include "sim/clock/wire.h"

namespace velsim::clocks {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool valid_id(unsigned id) { return id >= 1 && id <= wire::kMaxClockId; }

}  // namespace

std::optional<unsigned> hex_value(std::string_view digits) {
  // At most eight hex digits, so the value never needs more than 32 bits.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  unsigned value = 0;
  for (const char c : digits) {
    const int d = hex_digit(c);
    if (d < 0) return std::nullopt;
    value = value << 4 | static_cast<unsigned>(d);
  }
  return value;
}

std::optional<unsigned long long> decimal_value(std::string_view digits) {
  // Nineteen digits keep the value below 10^19, which fits in unsigned long long.
  if (digits.empty() || digits.size() > 19) return std::nullopt;
  unsigned long long value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

std::optional<unsigned> called_id(std::string_view digits) {
  if (digits.size() != 2 && digits.size() != 4) return std::nullopt;
  const auto id = hex_value(digits);
  if (!id || !valid_id(*id)) return std::nullopt;
  return id;
}

std::vector<IdAndRest> ids_written_twice(std::string_view args) {
  std::vector<IdAndRest> readings;
  // Both widths are tried. "01010101X" yields ID 1 with rest "0101X", and also ID 0x0101 with rest
  // "X".
  for (const std::size_t width : {2u, 4u}) {
    if (args.size() < 2 * width) continue;
    const auto first = hex_value(args.substr(0, width));
    const auto second = hex_value(args.substr(width, width));
    if (first && second && *first == *second && valid_id(*first)) readings.push_back({*first, args.substr(2 * width)});
  }
  return readings;
}

std::optional<IdAndRest> id_four_byte(std::string_view args) {
  if (args.size() < 8) return std::nullopt;
  unsigned bytes[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const auto value = hex_value(args.substr(2 * i, 2));
    if (!value) return std::nullopt;
    bytes[i] = *value;
  }
  // Each byte must be followed by its complement, e.g. "00FF05FA" gives high byte 0x00, low byte
  // 0x05, ID 5.
  if ((bytes[0] ^ bytes[1]) != 0xFF || (bytes[2] ^ bytes[3]) != 0xFF) return std::nullopt;
  const unsigned id = bytes[0] << 8 | bytes[2];
  if (!valid_id(id)) return std::nullopt;
  return IdAndRest{id, args.substr(8)};
}

std::vector<IdAndRest> polled_ids(std::string_view args) {
  std::vector<IdAndRest> readings;
  if (args.size() >= 4) {
    const auto first = hex_value(args.substr(0, 2));
    const auto second = hex_value(args.substr(2, 2));
    if (first && second && *first == *second && valid_id(*first)) readings.push_back({*first, args.substr(4)});
  }
  // The two forms exclude each other, because equal bytes never XOR to 0xFF, so at most one
  // reading is returned.
  if (const auto four = id_four_byte(args)) readings.push_back(*four);
  return readings;
}

std::string id_text(unsigned id) {
  char text[8];
  // Zero-padded, e.g. 5 gives "05" and 300 gives "012c".
  std::snprintf(text, sizeof text, id < wire::kFirstTwoByteId ? "%02x" : "%04x", id);
  return text;
}

}  // namespace velsim::clocks
