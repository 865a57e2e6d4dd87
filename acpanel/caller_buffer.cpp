/*
 * Reads the port and panel address from the caller buffer's first six characters and writes the
 * result text into characters 6-39. Both readers give nothing on a null buffer or on a value out
 * of range, and the writers never touch characters 0-5.
 */
#include "acpanel/caller_buffer.h"

#include <cstring>

namespace acpanel::caller_buffer {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<int> port(const char* buffer) {
  if (buffer == nullptr) return std::nullopt;
  int value = 0;
  std::size_t digits = 0;
  while (digits < 3 && isDigit(buffer[digits])) {
    value = value * 10 + (buffer[digits] - '0');
    ++digits;
  }
  // "00" and "300" are refused, while "7ab" stops at the first non-digit and reads as port 7.
  if (digits == 0 || value < 1 || value > 255) return std::nullopt;
  return value;
}

std::optional<std::uint8_t> address(const char* buffer) {
  if (buffer == nullptr) return std::nullopt;
  const char* text = buffer + 3;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!isDigit(text[i])) return std::nullopt;
  }
  // Three digits compared as text: "000" to "128".
  if (std::strncmp(text, "128", 3) > 0) return std::nullopt;
  return static_cast<std::uint8_t>((text[0] - '0') * 100 + (text[1] - '0') * 10 + (text[2] - '0'));
}

void clearResult(char* buffer) { std::memset(buffer + kResultStart, ' ', kResultEnd - kResultStart); }

void writeResult(char* buffer, std::string_view text) {
  std::memcpy(buffer + kResultStart, text.data(), text.size());
  const std::size_t end = kResultStart + text.size();
  // A text of 34 characters or more leaves no room for padding, so nothing is padded.
  if (end < kResultEnd) std::memset(buffer + end, ' ', kResultEnd - end);
}

}  // namespace acpanel::caller_buffer
