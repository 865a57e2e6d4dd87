// The caller buffer every panel call takes: port in characters 0-2, panel
// address in 3-5, result text from character 6.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace acpanel::caller_buffer {

inline constexpr std::size_t kResultStart = 6;
inline constexpr std::size_t kResultEnd = 40;  // one past the last character of the result text

// The port: the decimal value of the leading digits among characters 0-2
// (reading stops at the first non-digit), when it is 1..255.
std::optional<int> port(const char* buffer);

// The address: characters 3-5, three decimal digits not greater than "128".
std::optional<std::uint8_t> address(const char* buffer);

// Characters 6-39 become spaces.
void clearResult(char* buffer);

// Writes `text` from character 6 and pads with spaces up to character 39.
// A text longer than 34 characters is written in full (callers make sure
// the buffer holds it: req_mem).
void writeResult(char* buffer, std::string_view text);

}  // namespace acpanel::caller_buffer
