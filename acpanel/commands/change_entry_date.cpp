/*
 * Rewrites in place a record text whose characters 6-7 read "D9" or "F2", replacing six hex pairs
 * with plain byte values. The first four bytes are decoded by unpack into a date and time, and the
 * remaining bytes become code fields, a moved mark character and a flag digit. Numeric values are
 * stored as raw char values, not digit characters.
 */
#include "acpanel/commands/change_entry_date.h"

#include <array>
#include <cstdint>
#include <optional>

#include "acpanel/commands/argument_forms.h"
#include "acpanel/commands/record_decoders.h"

namespace acpanel::records {

namespace {

// `count` hex pairs from `text`.
template <std::size_t count>
std::optional<std::array<std::uint8_t, count>> hexPairs(const char* text) {
  std::array<std::uint8_t, count> bytes{};
  for (std::size_t i = 0; i < count; ++i) {
    const std::optional<std::uint8_t> byte = forms::hexPair(text + 2 * i);
    if (!byte) return std::nullopt;
    bytes[i] = *byte;
  }
  return bytes;
}

// Year, month, day, hour, minute, second as six byte values from `at`.
void writeMoment(char* at, std::span<const std::uint8_t, 4> packed) {
  const PackedMoment moment = unpack(packed);
  const unsigned values[6] = {moment.year, moment.month, moment.day, moment.seconds / 3600,
                              moment.seconds / 60 % 60, moment.seconds % 60};
  // Each value is stored as a raw char, so hour 13 becomes the character with code 13, not "13".
  for (int i = 0; i < 6; ++i) at[i] = static_cast<char>(values[i]);
}

char bitDigit(std::uint8_t flags) { return (flags & 0x01) != 0 ? '1' : '0'; }

void convertTransaction(char* text) {
  // Characters 28-39: date and time bytes, code byte, flag byte.
  const std::optional<std::array<std::uint8_t, 6>> bytes = hexPairs<6>(text + 28);
  if (!bytes) return;
  const std::uint8_t code = (*bytes)[4];
  const std::uint8_t flags = (*bytes)[5];
  // Character 38 is the first digit of the flag pair, and it is saved here because writing the
  // flag digit overwrites it; it moves to character 37.
  const char mark = text[38];
  writeMoment(text + 28, std::span<const std::uint8_t, 4>(bytes->data(), 4));
  // The code byte is split into its top 2 bits, middle 3 bits and low 3 bits. For example, 0xCB
  // gives 3, 1 and 3.
  text[34] = static_cast<char>(code >> 6);
  text[35] = static_cast<char>((code >> 3) & 0x07);
  text[36] = static_cast<char>(code & 0x07);
  text[37] = mark;
  text[38] = bitDigit(flags);
  text[39] = '\0';
}

void convertEvent(char* text) {
  // Characters 8-19: date and time bytes, event code, flag byte.
  const std::optional<std::array<std::uint8_t, 6>> bytes = hexPairs<6>(text + 8);
  if (!bytes) return;
  // Character 18, the first digit of the flag pair, is saved before being overwritten and moves to
  // character 15.
  const char mark = text[18];
  writeMoment(text + 8, std::span<const std::uint8_t, 4>(bytes->data(), 4));
  text[14] = static_cast<char>((*bytes)[4]);
  text[15] = mark;
  text[16] = bitDigit((*bytes)[5]);
  // Characters 17-39 become zero, so the rewritten event text ends at character 17.
  for (int i = 17; i < 40; ++i) text[i] = '\0';
}

}  // namespace

void changeEntryDate(char* text) {
  if (text == nullptr) return;
  if (text[6] == 'D' && text[7] == '9') convertTransaction(text);
  else if (text[6] == 'F' && text[7] == '2') convertEvent(text);
}

}  // namespace acpanel::records
