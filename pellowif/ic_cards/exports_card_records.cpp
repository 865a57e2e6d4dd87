// Exports for the card record on the reader: the card field and holder's
// name, the extended block of encoding 435, and the writing onto a blank
// or matching card.
#include "pellowif/export.h"
#include "pellowif/ic_cards/card_record.h"
#include "pellowif/out_text.h"

using namespace pellowif;
using namespace pellowif::ic_cards;

namespace {

// Output buffer sizes for card, name and PIN. The name and PIN sizes are one above kNameBytes (8)
// and kPinDigits (6).
constexpr std::size_t kCardText = 17;
constexpr std::size_t kNameText = 9;
constexpr std::size_t kPinText = 7;

// Writes only through non-null pointers, so callers may pass null for any value they do not want.
template <typename T>
void put(T* out, T value) {
  if (out != nullptr) *out = value;
}

RecordWrite recordOf(const char* card, const char* name, int style1, int style2, int encoding) {
  RecordWrite w;
  w.card = textOf(card);
  w.name = textOf(name);
  w.style1 = style1;
  w.style2 = style2;
  w.encoding = encoding;
  return w;
}

BOOL write(int handle, const RecordWrite& w) {
  // An empty card is refused first. validRecordArguments covers only what can be checked without
  // the clock.
  if (w.card.empty() || !validRecordArguments(w)) return 0;
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) { return writeRecord(slot, w); });
}

BOOL writeMatch(int handle, const char* card, const char* name, int style, BOOL newCard, bool retry) {
  // The matching write has no second style, no explicit encoding and no extended block.
  const RecordWrite w = recordOf(card, name, style, 0, 0);
  if (w.card.empty() || !validRecordArguments(w)) return 0;
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) { return writeMatching(slot, w, newCard != 0, retry); });
}

}  // namespace

PW_EXPORT BOOL ReadICCardEx(int handle, char* card, char* name, char* pin, int* a, int* b, int* c, int* b1, int* b2,
                            int* b3, int* b4, int* extra, int* extra2, int* encoding) {
  // Outputs are written only after a successful read; on failure none of them change.
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto read = readRecord(slot);
    if (!read) return false;
    copyOut(card, read->card, kCardText);
    copyOut(name, read->name, kNameText);
    copyOut(pin, read->extension.pin, kPinText);
    put(a, read->extension.a);
    put(b, read->extension.b);
    put(c, read->extension.c);
    put(b1, read->extension.bytes[0]);
    put(b2, read->extension.bytes[1]);
    put(b3, read->extension.bytes[2]);
    put(b4, read->extension.bytes[3]);
    put(extra, read->extra);
    put(extra2, read->extra2);
    put(encoding, read->encoding);
    return true;
  });
}

PW_EXPORT BOOL ReadAllICCard(int handle, char* card, char* name, int* extra, int* extra2, int* encoding) {
  // The PIN and every extension value are dropped by passing null; ReadICCard drops the extras and
  // encoding as well.
  return ReadICCardEx(handle, card, name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      extra, extra2, encoding);
}

PW_EXPORT BOOL ReadICCard(int handle, char* card, char* name) {
  return ReadAllICCard(handle, card, name, nullptr, nullptr, nullptr);
}

PW_EXPORT BOOL WriteICCardEx(int handle, const char* card, const char* name, const char* pin, int a, int b, int c,
                             int b1, int b2, int b3, int b4, int style1, int style2, int encoding, BOOL extended) {
  RecordWrite w = recordOf(card, name, style1, style2, encoding);
  // Aggregate order follows Extension's fields: a, b, c, pin, then the four byte values.
  w.extension = Extension{a, b, c, textOf(pin), {b1, b2, b3, b4}};
  w.extended = extended != 0;
  return write(handle, w);
}

PW_EXPORT BOOL WriteAllICCard(int handle, const char* card, const char* name, int style1, int style2, int encoding) {
  return write(handle, recordOf(card, name, style1, style2, encoding));
}

PW_EXPORT BOOL WriteICCard(int handle, const char* card, const char* name) {
  return write(handle, recordOf(card, name, 0, 0, 0));
}

PW_EXPORT BOOL WriteMatchICCard(int handle, const char* card, const char* name, int style, BOOL newCard) {
  // The plain form keeps retrying while another card is on the reader; the Ex form below does not.
  return writeMatch(handle, card, name, style, newCard, true);
}

PW_EXPORT BOOL WriteMatchICCardEx(int handle, const char* card, const char* name, int style, BOOL newCard) {
  return writeMatch(handle, card, name, style, newCard, false);
}
