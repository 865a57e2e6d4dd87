// The card field of records and card lists: eight bytes b0..b7, shown as
// the 16 hex digits of b7..b0, whose b7 selects the encoding. Decoding
// depends on the reader type and model of the clock that sent it. Decoded
// texts never exceed kLongestCardText characters.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pellowif::card_field {

using Field = std::array<std::uint8_t, 8>;

inline constexpr std::size_t kLongestCardText = 16;

struct Clock {
  int readerType = 0;
  int model = 0;
  double version = 0;
};

struct Card {
  std::string text;
  int kind = 0;           // PW_CARD_*: 0 empty or hex, 1 site, 735 packed, 756 numeric
  int extraDigit = 0;     // packed form: the digit that did not fit
  std::string site;       // site form: the six digits before the card
  int extras[3] = {0, 0, 0};  // the own layout of models 427, 435, 437
};

// The field text H: 16 hex digits (capitals), b7 first.
std::string fieldText(const Field& field);

// The field of a field text of 16 hex digits; false for anything else.
bool fieldOf(const std::string& text, Field& field);

// Models 427, 435 and 437 lay their card field out as numbers.
bool numericLayoutModel(int model);
// Models whose cards decode as the 756 form in a version window.
bool specialGroupModel(int model);

Card decode(const Field& field, const Clock& clock);

// The packed form (letters then digits), or nothing that fits: then false.
bool decodePacked(const Field& field, Card& card);

// b7 when it marks a special card code (0xEC..0xEF, 0xFA..0xFD), else 0.
int specialCode(const Field& field);

// Card text of the 16-byte records of the bulk text forms: k = b7 chooses
// the site form as received, reversed, or the packed form.
std::string recordCodec(std::span<const std::uint8_t, 16> record);
// The same on the 32 hex digits of a record as received; a record that is
// not hex counts as k = 239.
std::string recordCodec(std::string_view hex32);

}  // namespace pellowif::card_field
