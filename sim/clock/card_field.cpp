/*
 * Builds the eight-byte card field a reader stores for a card number, and shows a field as text.
 * put_bcd_digits packs decimal digits into a zeroed field from b0 up. site_card_field adds the
 * site bytes on top of those digits, card_field_for picks the form by model and reader type, and
 * field_text prints b7 first.
 */
#include "sim/clock/card_field.h"

#include <cstdio>

namespace velsim::clocks {

namespace {

// The last `digits` decimal digits of `number` as BCD from b0 upwards.
void put_bcd_digits(CardField& field, std::uint64_t number, int digits) {
  for (int i = 0; i < digits; ++i) {
    const auto digit = static_cast<std::uint8_t>(number % 10);
    number /= 10;
    // Even digits take the low nibble and odd ones the high, so the OR needs a zeroed field. For
    // example, 12345 with seven digits gives b0 = 45, b1 = 23, b2 = 01 and b3 = 00.
    field[static_cast<std::size_t>(i / 2)] |= static_cast<std::uint8_t>(i % 2 == 0 ? digit : digit << 4);
  }
}

}  // namespace

std::uint8_t bcd(int value) {
  value %= 100;
  return static_cast<std::uint8_t>((value / 10) << 4 | value % 10);
}

CardField site_card_field(std::uint32_t site, std::uint64_t number) {
  CardField field{};
  put_bcd_digits(field, number, 10);
  field[5] = static_cast<std::uint8_t>(site);
  field[6] = static_cast<std::uint8_t>(site >> 8);
  field[7] = static_cast<std::uint8_t>(site >> 16);
  return field;
}

CardField card_field_for(const ClockModel& model, std::uint64_t number) {
  if (cards_as_numbers(model.number) && model.reader_type > 0) {
    const auto value = static_cast<std::uint32_t>(number & 0xFFFFF);
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), 0, 0, 0, 0, 0};
  }
  if (model.reader_type == 0) return site_card_field(0xEFFFFF, number);
  CardField field{};
  put_bcd_digits(field, number, 7);
  return field;
}

std::string field_text(const CardField& field) {
  std::string text;
  char digits[3];
  for (auto b = field.rbegin(); b != field.rend(); ++b) {
    std::snprintf(digits, sizeof digits, "%02X", *b);
    text += digits;
  }
  return text;
}

}  // namespace velsim::clocks
