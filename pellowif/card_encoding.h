// Turning a card text into the card field text H (16 hex digits, b7
// first) that card-list and record commands send. A style byte chooses the
// encoding; a number or text that does not fit its field is refused, never
// cut or shifted into the neighbouring bytes.
#pragma once

#include <optional>
#include <string>

namespace pellowif::card_encoding {

// A byte of the field (position 3..6) that an encoding may set.
struct ByteSetting {
  int position = -1;  // -1: none
  int value = 0;
};

// Up to 16 hex digits: the number, least significant byte in b0.
std::optional<std::string> raw(const std::string& card);
// Up to 10 decimal digits and an optional site code of up to 6 hex digits.
std::optional<std::string> site(const std::string& card, const std::optional<std::string>& siteCode);
// A decimal number up to 0xFFFFF and a 16-bit extra.
std::optional<std::string> numeric756(const std::string& card, int extra);
// A decimal number up to 0xFFFFF; a byte at 3..6 may be set.
std::optional<std::string> numeric435(const std::string& card, ByteSetting setting = {});
// 16 hex digits as raw; else leading letters then digits, packed with the
// extra digit's low nibble beside an odd count of digits.
std::optional<std::string> packed735(const std::string& card, int extraDigit, ByteSetting setting = {});

// What the style byte's choice depends on besides the card.
struct Context {
  int readerType = 0;
  int versionOrder = 0;
};

// The text the style byte (low nibble) makes of a card: 1 unchanged, 2 the
// packed form, 3 the numeric form, 4 the site form when a site code is
// given; 0 decided by the clock (reader type 0: as 4; order below 2:
// unchanged; else packed); any other value unchanged. Nothing when the
// chosen encoding refuses the card.
std::optional<std::string> byStyle(int style, const std::string& card, const std::optional<std::string>& siteCode,
                                   int extra, const Context& context);

}  // namespace pellowif::card_encoding
