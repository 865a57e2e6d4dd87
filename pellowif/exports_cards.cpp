// Exports for the library-wide card number settings and the conversion of
// a card text into the card field text.
#include <cstring>

#include "pellowif/card_encoding.h"
#include "pellowif/export.h"
#include "pellowif/library_state.h"
#include "pellowif/pellowif.h"
#include "pellowif/slot_table.h"

using namespace pellowif;

PW_EXPORT BOOL SetCardStyle(int style) {
  // Styles are limited to one byte's range.
  if (style < 0 || style > 255) return 0;
  lib().settings.cardStyle = style;
  return 1;
}

PW_EXPORT int GetCardStyle(void) { return lib().settings.cardStyle; }

PW_EXPORT BOOL SetAutoTranslateCardNo(BOOL on) {
  lib().settings.autoTranslate = on != 0;
  return 1;
}

PW_EXPORT BOOL GetAutoTranslateCardNo(void) { return lib().settings.autoTranslate ? 1 : 0; }

PW_EXPORT BOOL TransToStandardCard(char* text, int extra) {
  // Converts in place, so the caller's buffer must hold PW_CARD_TEXT_BUFFER bytes. The converted
  // text and its zero are written back only when they fit below that size; otherwise the text is
  // left as it was.
  if (text == nullptr) return 0;
  return guarded([=] {
    const std::size_t length = ::strnlen(text, PW_CARD_TEXT_BUFFER);
    if (length >= PW_CARD_TEXT_BUFFER) return 0;  // longer than any card text
    // The current slot's reader type and version order steer the conversion. The result therefore
    // depends on which slot was last made current.
    const PortSlot& slot = currentSlot();
    const auto converted = card_encoding::byStyle(lib().settings.cardStyle, std::string(text, length), std::nullopt,
                                                  extra, {slot.readerType, slot.versionOrder});
    if (!converted || converted->size() >= PW_CARD_TEXT_BUFFER) return 0;
    std::memcpy(text, converted->c_str(), converted->size() + 1);
    return 1;
  }, 0);
}
