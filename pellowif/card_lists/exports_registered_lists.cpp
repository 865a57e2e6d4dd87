// Exports for the registered card lists of the newest clocks and for the
// broadcast that loads a list into every clock on a line.
#include "pellowif/card_lists/broadcast.h"
#include "pellowif/card_lists/registered_lists.h"
#include "pellowif/export.h"
#include "pellowif/out_text.h"

using namespace pellowif;
using namespace pellowif::card_lists;

// The result code from registerCards is returned as is. PW_REGISTER_FAILED is the value given to
// onLine as its fallback.
PW_EXPORT int RegisiterCardList(int handle, int kind, const char* text) {
  return onLine(handle, int{PW_REGISTER_FAILED}, [=](PortSlot& slot) { return registerCards(slot, kind, text); });
}

PW_EXPORT int DelRegisiterCardList(int handle, int kind, const char* text) {
  return onLine(handle, int{PW_REGISTER_FAILED}, [=](PortSlot& slot) { return deleteRegistered(slot, kind, text); });
}

// Kind 2 needs no out buffer and never writes to it. Other kinds need a buffer, which receives the
// reply only on PW_REGISTER_OK.
PW_EXPORT int ReadRegisiterCardList(int handle, int kind, const char* card, char* out) {
  if (out == nullptr && kind != 2) return PW_REGISTER_FAILED;
  return onLine(handle, int{PW_REGISTER_FAILED}, [=](PortSlot& slot) {
    std::string reply;
    const int result = readRegistered(slot, kind, card, reply);
    if (result == PW_REGISTER_OK && kind != 2) copyOut(out, reply);
    return result;
  });
}

// The void* argument is ignored. The rest fill BroadcastArgs in field order: kind, mode, card,
// text1, text2, times, count, delayMs.
PW_EXPORT BOOL BroadCastAllCard(int handle, void*, int kind, int mode, const char* card, const char* text1,
                                const char* text2, const char* times, int* count, int delayMs) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    return broadcast(slot, {kind, mode, card, text1, text2, times, count, delayMs});
  });
}
