// Exports of the keyboard's last key and the last card presented.
#include "pellowif/single_records.h"
#include "pellowif/settings/setting_exports.h"
#include "pellowif/settings/setting_replies.h"

using namespace pellowif;
using namespace pellowif::settings;

namespace {

// Slots whose order(slot) is above 2 get no "CI07" query, and the read fails.
constexpr int kKeyboardLastOrder = 2;
constexpr int kLetterCardModel = 547;
constexpr int kLetterCardReader = 1;
constexpr std::size_t kCardReply = 16;

}  // namespace

PW_EXPORT BOOL ReadKeyboardPressKey(int handle, int* key) {
  // A null output is refused before going on line. Otherwise the key is zeroed first, so a failed
  // read leaves 0.
  if (key == nullptr) return 0;
  *key = 0;
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    if (order(slot) > kKeyboardLastOrder) return false;
    const auto reply = query(slot, std::string("CI07"));
    const auto k = reply ? replies::keyboardKey(*reply) : std::nullopt;
    if (k) *key = *k;
    return k.has_value();
  });
}

PW_EXPORT BOOL ReadLastCard(int handle, char* out) {
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    // Only model 547 with reader type 1 decodes the card as letters and digits. Other slots pass
    // the reply through the slot's codec, or keep it unchanged when codecOf gives none.
    const bool letterCards = slot.model == kLetterCardModel && slot.readerType == kLetterCardReader;
    const auto codec = single_records::codecOf(slot);
    return textInto(out, query(slot, std::string("CANEW")), [&](const std::string& r) -> std::optional<std::string> {
      // A reply of any length other than 16 is returned as received, without decoding.
      if (r.size() != kCardReply) return r;
      return letterCards ? replies::lastCardLettersAndDigits(r) : std::optional(codec ? codec(r) : r);
    });
  });
}
