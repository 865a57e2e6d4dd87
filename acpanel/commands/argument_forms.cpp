/*
 * Turns argument texts into the bytes a panel command sends, or into nothing when a text is
 * refused. A few small readers carry every character check: decimal, hexDigit, bcdPair and
 * hexPair. The named forms are built from them, and each adds its own range test and byte order.
 * Every reader stops at the first character that does not fit, so a short text ending in a zero is
 * not read past that zero.
 */
#include "acpanel/commands/argument_forms.h"

#include <cctype>
#include <string>
#include <string_view>

namespace acpanel::forms {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// A count of zero reads nothing and gives 0 for any non-null text.
std::optional<unsigned> decimal(const char* text, int count) {
  if (text == nullptr) return std::nullopt;
  unsigned value = 0;
  for (int i = 0; i < count; ++i) {
    if (!isDigit(text[i])) return std::nullopt;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return value;
}

std::optional<unsigned> decimalAtMost(const char* text, int count, unsigned max) {
  const std::optional<unsigned> value = decimal(text, count);
  // The digits are checked before the range, so "300" with max 255 is refused for its value and
  // "3x5" for its character.
  if (!value || *value > max) return std::nullopt;
  return value;
}

std::optional<std::uint8_t> hexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  return std::nullopt;
}

std::optional<std::uint8_t> byteNumber(const char* text) {
  const std::optional<unsigned> value = decimalAtMost(text, 3, 255);
  if (!value) return std::nullopt;
  return static_cast<std::uint8_t>(*value);
}

std::optional<std::array<std::uint8_t, 3>> card(const char* text) {
  const std::optional<std::uint8_t> site = byteNumber(text);
  if (!site) return std::nullopt;
  const std::optional<unsigned> number = decimalAtMost(text + 3, 5, 65535);
  if (!number) return std::nullopt;
  // Example: "00101000" gives site 1 and number 1000 = 0x03E8, which is sent as 0x01 0x03 0xE8.
  return std::array<std::uint8_t, 3>{*site, static_cast<std::uint8_t>(*number >> 8),
                                     static_cast<std::uint8_t>(*number & 0xFF)};
}

std::optional<std::uint8_t> flag(const char* text) {
  if (text == nullptr || (text[0] != '0' && text[0] != '1')) return std::nullopt;
  // The byte sent is the character code itself, 0x30 or 0x31, not 0 or 1; flagBit gives the bit
  // instead.
  return static_cast<std::uint8_t>(text[0]);
}

std::optional<std::uint8_t> flagBit(const char* text) {
  const std::optional<std::uint8_t> character = flag(text);
  if (!character) return std::nullopt;
  return static_cast<std::uint8_t>(*character - '0');
}

std::optional<std::uint8_t> bcdPair(const char* text) {
  const std::optional<unsigned> value = decimal(text, 2);
  if (!value) return std::nullopt;
  // Example: "45" becomes 4 << 4 | 5 = 0x45, so the byte's hex shows the decimal digits.
  return static_cast<std::uint8_t>((*value / 10) << 4 | (*value % 10));
}

std::optional<std::uint8_t> bcdPairWithin(const char* text, unsigned min, unsigned max) {
  const std::optional<unsigned> value = decimal(text, 2);
  if (!value || *value < min || *value > max) return std::nullopt;
  // The two digits were already checked by decimal, so bcdPair cannot fail here.
  return bcdPair(text);
}

std::optional<std::uint8_t> hexPair(const char* text) {
  if (text == nullptr) return std::nullopt;
  const std::optional<std::uint8_t> high = hexDigit(text[0]);
  if (!high) return std::nullopt;
  const std::optional<std::uint8_t> low = hexDigit(text[1]);
  if (!low) return std::nullopt;
  return static_cast<std::uint8_t>(*high << 4 | *low);
}

std::optional<std::array<std::uint8_t, 2>> pin(const char* text) {
  if (text == nullptr) return std::nullopt;
  std::array<std::uint8_t, 4> digits{};
  for (int i = 0; i < 4; ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      digits[i] = static_cast<std::uint8_t>(c - '0');
    } else if (c == 'F' || c == 'f') {
      digits[i] = 0x0F;
    } else {
      return std::nullopt;
    }
  }
  // Example: "12F4" gives 0x12 0xF4, since each F or f becomes the nibble 0x0F.
  return std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(digits[0] << 4 | digits[1]),
                                     static_cast<std::uint8_t>(digits[2] << 4 | digits[3])};
}

std::optional<std::array<std::uint8_t, 4>> period(const char* text) {
  if (text == nullptr) return std::nullopt;
  std::array<std::uint8_t, 4> bytes{};
  for (int i = 0; i < 4; ++i) {
    // Even pairs are hours (at most 23) and odd pairs are minutes (at most 59). For example,
    // "08301200" gives 0x08 0x30 0x12 0x00.
    const std::optional<std::uint8_t> pair = bcdPairWithin(text + 2 * i, 0, i % 2 == 0 ? 23 : 59);
    if (!pair) return std::nullopt;
    bytes[i] = *pair;
  }
  // Only the all-zero text "00000000" becomes four 0xAA bytes; any nonzero pair keeps the BCD
  // bytes as read.
  if (bytes == std::array<std::uint8_t, 4>{}) bytes.fill(0xAA);
  return bytes;
}

std::optional<std::uint8_t> dayCode(const char* text) {
  if (text == nullptr) return std::nullopt;
  static constexpr std::array<std::string_view, 8> kDays{"SUN", "MON", "TUE", "WED",
                                                         "THU", "FRI", "SAT", "HOL"};
  std::string upper;
  for (int i = 0; i < 3; ++i) {
    // Stopping at a zero keeps a text such as "SU" from being read past its end.
    if (text[i] == '\0') return std::nullopt;
    upper += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
  }
  for (std::size_t day = 0; day < kDays.size(); ++day) {
    // The position in kDays is the code sent, so "sat" gives 6 and "Hol" gives 7.
    if (kDays[day] == upper) return static_cast<std::uint8_t>(day);
  }
  return std::nullopt;
}

std::optional<std::array<std::uint8_t, 2>> word(const char* text) {
  const std::optional<unsigned> value = decimalAtMost(text, 5, 65535);
  if (!value) return std::nullopt;
  // Example: "01000" is 1000 and is sent as 0x03 0xE8, high byte first.
  return std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(*value >> 8),
                                     static_cast<std::uint8_t>(*value & 0xFF)};
}

std::optional<std::array<std::uint8_t, 2>> bcdPairs(const char* text, unsigned max) {
  const std::optional<std::uint8_t> first = bcdPairWithin(text, 0, max);
  if (!first) return std::nullopt;
  const std::optional<std::uint8_t> second = bcdPairWithin(text + 2, 0, max);
  if (!second) return std::nullopt;
  return std::array<std::uint8_t, 2>{*first, *second};
}

std::optional<std::array<std::uint8_t, 3>> bcdDate(const char* text) {
  // All six characters must be digits before any range is tested.
  if (!decimal(text, 6)) return std::nullopt;
  const std::optional<std::uint8_t> year = bcdPairWithin(text, 0, 99);
  const std::optional<std::uint8_t> month = bcdPairWithin(text + 2, 1, 12);
  const std::optional<std::uint8_t> day = bcdPairWithin(text + 4, 1, 31);
  if (!year || !month || !day) return std::nullopt;
  return std::array<std::uint8_t, 3>{*year, *month, *day};
}

std::optional<std::array<std::uint8_t, 2>> holiday(const char* text) {
  const std::optional<unsigned> month = decimalAtMost(text, 2, 12);
  if (!month || *month < 1) return std::nullopt;
  // The day limit comes from daysInMonth, so "0230" is refused and "0229" is accepted whatever the
  // year.
  const std::optional<unsigned> day = decimalAtMost(text + 2, 2, daysInMonth(*month));
  if (!day || *day < 1) return std::nullopt;
  // These dereferences cannot fail, because all four characters were already read as digits.
  return std::array<std::uint8_t, 2>{*bcdPair(text), *bcdPair(text + 2)};
}

std::optional<std::array<std::uint8_t, 2>> packedHoliday(const char* text) {
  const std::optional<unsigned> year = decimalAtMost(text, 2, 99);
  if (!year) return std::nullopt;
  const std::optional<unsigned> month = decimalAtMost(text + 2, 2, 12);
  if (!month) return std::nullopt;
  const std::optional<unsigned> day = decimalAtMost(text + 4, 2, 31);
  if (!day) return std::nullopt;
  // Example: "241225" gives 24 x 2 + 12 / 8 = 49, then (12 x 32 + 25) % 256 = 409 % 256 = 153.
  return std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(*year * 2 + *month / 8),
                                     static_cast<std::uint8_t>((*month * 32 + *day) % 256)};
}

std::optional<std::uint8_t> zoneNumber(const char* text) {
  if (text == nullptr) return std::nullopt;
  const std::optional<std::uint8_t> value = hexDigit(text[0]);
  // The zone is written as one hex digit, so "A" is zone 10 and "B" is zone 11, while "0" and "C"
  // to "F" are refused.
  if (!value || *value < 1 || *value > 11) return std::nullopt;
  return value;
}

std::optional<std::uint8_t> zoneDay(const char* text) {
  if (text == nullptr) return std::nullopt;
  // A day code takes precedence; only when it fails is the text read as a number, so "07" gives 7
  // and a lone "5" gives 5.
  if (const std::optional<std::uint8_t> code = dayCode(text)) return code;
  unsigned value = 0;
  int digits = 0;
  while (digits < 2 && isDigit(text[digits])) {
    value = value * 10 + static_cast<unsigned>(text[digits] - '0');
    ++digits;
  }
  if (digits == 0 || value < 1 || value > 32) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

std::optional<std::uint8_t> zoneMode(const char* text) {
  if (text == nullptr) return std::nullopt;
  static constexpr std::string_view kModes = "KARDE";
  const std::size_t mode = kModes.find(text[0]);
  if (text[0] == '\0' || mode == std::string_view::npos) return std::nullopt;
  // The position in "KARDE" is the byte sent.
  return static_cast<std::uint8_t>(mode);
}

std::optional<std::uint8_t> cardClass(const char* text) {
  if (text == nullptr) return std::nullopt;
  const std::optional<std::uint8_t> value = hexDigit(text[0]);
  // "D" (13) is the highest class accepted, and "E" and "F" are refused.
  if (!value || *value > 13) return std::nullopt;
  return value;
}

std::optional<std::array<std::uint8_t, 6>> key(const char* text) {
  std::array<std::uint8_t, 6> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // A null text is passed on as null so that hexPair refuses it; otherwise the 12 characters are
    // read two at a time.
    const std::optional<std::uint8_t> byte = hexPair(text == nullptr ? nullptr : text + 2 * i);
    if (!byte) return std::nullopt;
    bytes[i] = *byte;
  }
  return bytes;
}

std::optional<std::uint8_t> keyLetter(const char* text) {
  if (text == nullptr) return std::nullopt;
  switch (text[0]) {
    // The character is sent as given, in either case.
    case 'A': case 'a': case 'B': case 'b': return static_cast<std::uint8_t>(text[0]);
    default: return std::nullopt;
  }
}

unsigned daysInMonth(unsigned month) {
  switch (month) {
    // February always counts 29 days, with no year to check against.
    case 2: return 29;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
  }
}

}  // namespace acpanel::forms
