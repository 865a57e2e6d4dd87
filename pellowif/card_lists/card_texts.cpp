/*
 * Checks caller texts before anything is sent, and builds a card field text through
 * card_encoding::byStyle with the slot's reader type and version order.
 */
#include "pellowif/card_lists/card_texts.h"

#include "pellowif/card_encoding.h"
#include "pellowif/clock_model.h"
#include "pellowif/library_state.h"
#include "pellowif/text_frame.h"
#include "pellowif/wire.h"

namespace pellowif::card_lists {

// Null is accepted as empty. A text of kLongestReply characters or more, or one holding the end
// character, is refused.
std::optional<std::string> sendable(const char* text) {
  if (text == nullptr) return std::string();
  const std::string_view view(text);
  if (view.size() >= wire::kLongestReply) return std::nullopt;
  if (!text_frame::holdsNoEndChar(view, lib().settings.endChar)) return std::nullopt;
  return std::string(view);
}

std::optional<std::string> cardArg(const char* card) {
  auto text = sendable(card);
  if (!text || text->empty()) return std::nullopt;
  return text;
}

// The site is not passed through sendable here.
std::optional<std::string> siteArg(const char* site) {
  if (site == nullptr || *site == '\0') return std::nullopt;
  return std::string(site);
}

std::optional<std::string> fieldText(PortSlot& slot, int style, const std::string& card,
                                     const std::optional<std::string>& site) {
  // The byte check applies to the argument before 0 is replaced by the library style, so the
  // library style itself is not checked here.
  if (!styleByte(style)) return std::nullopt;
  const int effective = style != 0 ? style : lib().settings.cardStyle;
  const int order = clock_model::versionOrder(slot, true);
  auto text = card_encoding::byStyle(effective, card, site, 0, {slot.readerType, order});
  // An encoding that yields an empty text is refused as well.
  if (!text || text->empty()) return std::nullopt;
  return text;
}

}  // namespace pellowif::card_lists
