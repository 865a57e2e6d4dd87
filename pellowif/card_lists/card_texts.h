// Caller texts of the card-list calls and the card field text made of a
// card: what is refused before anything is sent.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pellowif/port_slot.h"

namespace pellowif::card_lists {

// A caller text that can travel inside a frame: no end character, and
// short enough for one frame. Null reads as empty.
std::optional<std::string> sendable(const char* text);
// A card: sendable and not empty.
std::optional<std::string> cardArg(const char* card);
// A style argument: it travels as one byte.
inline bool styleByte(int style) { return style >= 0 && style <= 0xFF; }
// A site code: none for null or empty.
std::optional<std::string> siteArg(const char* site);

// The card field text the clock on the slot takes for `card`: `style` 0
// means the library-wide card style. Nothing when the encoding refuses the
// card or the style is not a byte.
std::optional<std::string> fieldText(PortSlot& slot, int style, const std::string& card,
                                     const std::optional<std::string>& site);

}  // namespace pellowif::card_lists
