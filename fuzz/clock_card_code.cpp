// The card field of records and card lists: its decoding for every reader
// type and form (empty, numeric, site, packed, hex, the numeric layouts of
// some models, the special group's version window) in records of both
// sizes and in the record texts, and the encodings of a card text, each
// decoded again where the form allows it.
//
// Input: a clock byte (low 2 bits the reader type the card styles go by,
// the rest a model and version from a table; fields are decoded for every
// reader type), a style byte (low nibble the card style, high
// nibble the extra digit), the eight field bytes b0..b7, eight more bytes
// of a stored record, then a card text, optionally followed by "," and a
// site code. A decoded text longer than its field, or an encoding that does
// not decode to its card, traps.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pellowif/card_encoding.h"
#include "pellowif/card_field.h"
#include "pellowif/pellowif.h"
#include "pellowif/record_layouts.h"

namespace {

namespace cf = pellowif::card_field;
namespace ce = pellowif::card_encoding;

struct ModelVersion {
  int model;
  double version;
};

// Plain models, the numeric layouts, and the special group inside and
// outside its version window.
constexpr ModelVersion kModels[] = {{547, 3.1}, {563, 1.0}, {567, 1.0}, {427, 1.0}, {435, 2.0}, {437, 1.0},
                                    {735, 1.25}, {736, 1.29}, {4317, 1.3}, {4327, 1.2}, {384, 1.0}};

[[noreturn]] void fail(const char* what, const std::string& card, const std::string& decoded) {
  std::fprintf(stderr, "%s: \"%s\" came back as \"%s\"\n", what, card.c_str(), decoded.c_str());
  __builtin_trap();
}

void decodeEveryWay(const cf::Field& field, std::span<const std::uint8_t, 16> record, const cf::Clock& clock) {
  const auto card = cf::decode(field, clock);
  if (card.text.size() > cf::kLongestCardText) fail("decoded past the card text's room", "", card.text);
  cf::Card packed;
  if (cf::decodePacked(field, packed) && packed.text.size() > cf::kLongestCardText) {
    fail("packed form past the card text's room", "", packed.text);
  }
  ClockRecord streamed{};
  pellowif::record_layouts::fillStreamRecord(record, clock, streamed);
  BatchRecord stored{};
  pellowif::record_layouts::fillBatchRecord(record, clock, stored);
  if (cf::recordCodec(record).size() > cf::kLongestCardText) fail("record codec past its room", "", "");
  cf::specialCode(field);
}

// b0..b6 all zero: the empty card, whatever the encoding.
bool allZeroBelowB7(const std::string& fieldText) {
  return fieldText.substr(2).find_first_not_of('0') == std::string::npos;
}

cf::Field fieldOf(const std::string& text) {
  cf::Field field{};
  if (!cf::fieldOf(text, field)) fail("encoding is no field text", "", text);
  return field;
}

// Each encoding of the card, decoded again on a clock that reads that form.
void roundTrips(const std::string& card, const std::optional<std::string>& site, int extra) {
  if (const auto raw = ce::raw(card)) fieldOf(*raw);

  if (const auto encoded = ce::site(card, site)) {
    const auto decoded = cf::decode(fieldOf(*encoded), {0, 547, 3.1});
    const std::string padded = std::string(10 - card.size(), '0') + card;
    if (!allZeroBelowB7(*encoded) && decoded.text != padded) fail("site form", card, decoded.text);
  }

  if (const auto encoded = ce::numeric435(card)) {
    const auto decoded = cf::decode(fieldOf(*encoded), {1, 435, 2.0});
    char number[16];
    std::snprintf(number, sizeof number, "%.5u", static_cast<unsigned>(std::stoul(card)));
    if (decoded.text != number) fail("435 form", card, decoded.text);
  }

  if (const auto encoded = ce::numeric756(card, extra * 4097)) {
    const auto decoded = cf::decode(fieldOf(*encoded), {1, 547, 3.1});
    if (decoded.kind != PW_CARD_756 || !encoded->ends_with(decoded.text)) fail("756 form", card, decoded.text);
  }

  // Sixteen hex digits go as they are; every other card in the packed form.
  const bool sixteenHexDigits = card.size() == 16 && ce::raw(card).has_value();
  if (const auto encoded = ce::packed735(card, extra); encoded && !sixteenHexDigits) {
    const auto decoded = cf::decode(fieldOf(*encoded), {1, 547, 3.1});
    if (!allZeroBelowB7(*encoded) && decoded.text != card) fail("packed form", card, decoded.text);
    const std::size_t digits = card.size() - card.find_first_of("0123456789");
    if (card.find_first_of("0123456789") != std::string::npos && digits % 2 == 1 && decoded.extraDigit != extra) {
      fail("packed form's extra digit", card, decoded.text);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 18) return 0;
  const int readerType = data[0] & 3;
  const ModelVersion mv = kModels[(data[0] >> 2) % std::size(kModels)];
  const int style = data[1] & 15;
  const int extra = data[1] >> 4;
  cf::Field field{};
  for (std::size_t i = 0; i < field.size(); ++i) field[i] = data[2 + i];
  const std::span<const std::uint8_t, 16> record(data + 2, 16);
  const std::string rest(reinterpret_cast<const char*>(data + 18), size - 18);

  for (int reader = 0; reader < 4; ++reader) decodeEveryWay(field, record, {reader, mv.model, mv.version});

  // The record texts carry a record as 32 hex digits.
  if (cf::recordCodec(std::string_view(rest)).size() > cf::kLongestCardText) fail("record text codec", rest, "");

  const auto comma = rest.find(',');
  const std::string card = rest.substr(0, comma);
  const std::optional<std::string> site =
      comma == std::string::npos ? std::nullopt : std::optional(rest.substr(comma + 1));
  roundTrips(card, site, extra);

  const auto styled = ce::byStyle(style, card, site, extra, {readerType, readerType + 1});
  if (styled && *styled != card && styled->size() != 16) fail("style's encoding", card, *styled);

  // The export converts in place in a buffer of the field text's size.
  if (card.size() < PW_CARD_TEXT_BUFFER) {
    std::vector<char> text(PW_CARD_TEXT_BUFFER, '\0');
    std::copy(card.begin(), card.end(), text.begin());
    SetCardStyle(style);
    TransToStandardCard(text.data(), extra);
    SetCardStyle(0);
  }
  return 0;
}
