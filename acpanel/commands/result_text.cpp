/*
 * Formats numbers and bytes for result texts; decimal carries the digit-count check that
 * appendDecimal and the decoders rely on.
 */
#include "acpanel/commands/result_text.h"

namespace acpanel::text {

std::optional<std::string> decimal(unsigned value, int digits) {
  std::string out(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i) {
    out[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  // Digits fill from the right, and anything left over did not fit: decimal(1234, 3) gives
  // nothing.
  if (value != 0) return std::nullopt;
  return out;
}

bool appendDecimal(std::string& out, unsigned value, int digits) {
  const std::optional<std::string> text = decimal(value, digits);
  if (!text) return false;
  out += *text;
  return true;
}

std::string hex(std::uint8_t byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // 0x3F gives "3F".
  return {kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

std::string hex(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (const std::uint8_t byte : bytes) out += hex(byte);
  return out;
}

char digitOf(unsigned bit) { return bit != 0 ? '1' : '0'; }

}  // namespace acpanel::text
