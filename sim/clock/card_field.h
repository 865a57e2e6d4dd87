// The eight-byte card field b0..b7 that records carry, and how a clock's
// reader fills it for a card number. Shown as text it is the 16 hex digits
// of b7 down to b0.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "sim/clock/models.h"

namespace velsim::clocks {

using CardField = std::array<std::uint8_t, 8>;

// The field a reader of this model stores card `number` in:
// - models 427, 435, 437 with a card reader: the number (at most 0xFFFFF)
//   binary in b0..b2 (the low nibble of b2 its top), the rest 0;
// - reader type 0: the site form, b7 b6 b5 = EF FF FF and the last ten
//   decimal digits as BCD in b4..b0;
// - other readers: the last seven decimal digits as BCD in b3 (low nibble)
//   down to b0, b7 = 0.
CardField card_field_for(const ClockModel& model, std::uint64_t number);

// The site form of a site code (up to 6 hex digits, b7..b5) and a card
// number (ten digits, b4..b0).
CardField site_card_field(std::uint32_t site, std::uint64_t number);

// "EFFFFF0000012345": b7 first, upper case.
std::string field_text(const CardField& field);

// Two digits of `value` % 100 as BCD.
std::uint8_t bcd(int value);

}  // namespace velsim::clocks
