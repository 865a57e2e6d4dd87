// The pieces of a result text: numbers in a fixed count of decimal digits
// (a value too large for them is a wrong reply) and bytes as capital hex.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace acpanel::text {

// `value` in exactly `digits` decimal digits with leading zeros; nothing
// when it needs more.
std::optional<std::string> decimal(unsigned value, int digits);

// Appends `value` in `digits` decimal digits; false (and nothing appended)
// when it needs more.
bool appendDecimal(std::string& out, unsigned value, int digits);

// One byte as two capital hex digits.
std::string hex(std::uint8_t byte);

// Every byte as two capital hex digits.
std::string hex(std::span<const std::uint8_t> bytes);

// "0" or "1".
char digitOf(unsigned bit);

}  // namespace acpanel::text
