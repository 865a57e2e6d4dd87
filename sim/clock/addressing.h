// How commands name a clock. "CALL" carries the ID in 2 or 4 hex digits;
// the commands that address one clock directly ("E...") carry it twice, in
// 2 digits each for one-byte IDs and 4 for two-byte IDs; the real-time poll
// and the "CN" state commands use the four-byte form instead: high byte, its
// complement, low byte, its complement, 2 hex digits each.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velsim::clocks {

// `digits` read as hex: nothing for an empty text or a non-hex character.
std::optional<unsigned> hex_value(std::string_view digits);
// `digits` read as decimal (at most 19): nothing for an empty text or a non-digit.
std::optional<unsigned long long> decimal_value(std::string_view digits);

// The ID of "CALL": 2 or 4 hex digits, 1..65535.
std::optional<unsigned> called_id(std::string_view digits);

// An ID read from the front of a command's arguments, and what follows it.
struct IdAndRest {
  unsigned id = 0;
  std::string_view rest;
  friend bool operator==(const IdAndRest&, const IdAndRest&) = default;
};

// The readings of `args` as an ID written twice: in 2 digits each, then in 4.
std::vector<IdAndRest> ids_written_twice(std::string_view args);

// The reading of the four-byte form at the front of `args`.
std::optional<IdAndRest> id_four_byte(std::string_view args);

// The real-time poll: a one-byte ID twice, or the four-byte form.
std::vector<IdAndRest> polled_ids(std::string_view args);

// How a clock writes its own ID: 2 lower-case hex digits below 256, else 4.
std::string id_text(unsigned id);

}  // namespace velsim::clocks
