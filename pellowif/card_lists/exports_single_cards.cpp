// Exports for single cards of the allowed, black and door-pass lists, the
// list versions, card checks, the system card range and the list counts.
#include "pellowif/card_lists/card_queries.h"
#include "pellowif/card_lists/card_texts.h"
#include "pellowif/card_lists/single_cards.h"
#include "pellowif/export.h"
#include "pellowif/out_text.h"

using namespace pellowif;
using namespace pellowif::card_lists;

namespace {

// Runs a body on the handle's line, with 0 as the fallback result.
template <typename Body>
BOOL line(int handle, Body body) {
  return onLine(handle, BOOL{0}, body);
}

// A null n is refused before the line is used, and *n is written only when a count was read.
BOOL count(int handle, ListKind kind, int* n) {
  if (n == nullptr) return 0;
  return line(handle, [=](PortSlot& slot) {
    const auto saved = savedCount(slot, kind);
    if (saved) *n = *saved;
    return saved.has_value();
  });
}

}  // namespace

// The style, card and site are passed together; style 0 selects the library card style.
PW_EXPORT BOOL SetAllowedCardDE(int handle, int style, const char* card, const char* site, const char* text) {
  return line(handle, [=](PortSlot& slot) { return addAllowed(slot, {style, card, site}, text); });
}

// The variants without DE pass style 0.
PW_EXPORT BOOL SetAllowedCard(int handle, const char* card, const char* site, const char* text) {
  return SetAllowedCardDE(handle, 0, card, site, text);
}

PW_EXPORT BOOL DeleteAllowedCardDE(int handle, int style, const char* card) {
  return line(handle, [=](PortSlot& slot) { return removeCard(slot, ListKind::Allowed, {style, card}); });
}

PW_EXPORT BOOL DeleteAllowedCard(int handle, const char* card) { return DeleteAllowedCardDE(handle, 0, card); }

PW_EXPORT BOOL DeleteAllAllowedCard(int handle) {
  return line(handle, [](PortSlot& slot) { return clearList(slot, ListKind::Allowed); });
}

PW_EXPORT BOOL SetBlackCardDE(int handle, int style, const char* card) {
  return line(handle, [=](PortSlot& slot) { return addBlack(slot, {style, card}); });
}

PW_EXPORT BOOL SetBlackCard(int handle, const char* card) { return SetBlackCardDE(handle, 0, card); }

PW_EXPORT BOOL DeleteBlackCardDE(int handle, int style, const char* card) {
  return line(handle, [=](PortSlot& slot) { return removeCard(slot, ListKind::Black, {style, card}); });
}

PW_EXPORT BOOL DeleteBlackCard(int handle, const char* card) { return DeleteBlackCardDE(handle, 0, card); }

PW_EXPORT BOOL DeleteAllBlackCard(int handle) {
  return line(handle, [](PortSlot& slot) { return clearList(slot, ListKind::Black); });
}

// The argument order differs from the struct's: card, site and style form the first member,
// followed by code, value, from and to.
PW_EXPORT BOOL SetDoorPassCardDE(int handle, int style, const char* card, const char* code, int value,
                                 const char* from, const char* to, const char* site) {
  return line(handle, [=](PortSlot& slot) {
    return addDoorPass(slot, {{style, card, site}, code, value, from, to});
  });
}

// Uses the time-window style with no code and a value of 0; from and to come before the card.
PW_EXPORT BOOL SetDoorPassCard(int handle, const char* from, const char* to, const char* card, const char* site) {
  return SetDoorPassCardDE(handle, PW_DOOR_PASS_TIMES, card, nullptr, 0, from, to, site);
}

PW_EXPORT BOOL DeleteDoorPassCardDE(int handle, int style, const char* card) {
  return line(handle, [=](PortSlot& slot) { return removeCard(slot, ListKind::DoorPass, {style, card}); });
}

PW_EXPORT BOOL DeleteDoorPassCard(int handle, const char* card) { return DeleteDoorPassCardDE(handle, 0, card); }

PW_EXPORT BOOL DeleteAllDoorPassCard(int handle) {
  return line(handle, [](PortSlot& slot) { return clearList(slot, ListKind::DoorPass); });
}

PW_EXPORT BOOL SetCardListVer(int handle, int list, const char* version) {
  return line(handle, [=](PortSlot& slot) { return writeVersion(slot, list, version); });
}

PW_EXPORT BOOL GetCardListVer(int handle, int list, char* out) {
  if (out == nullptr) return 0;
  return line(handle, [=](PortSlot& slot) {
    const auto version = readVersion(slot, list);
    if (version) copyOut(out, *version);
    return version.has_value();
  });
}

// The steps short-circuit: a version refused by sendable stops before the card is added, and the
// version is written only once the card was added.
PW_EXPORT BOOL SetAllowedCardX(int handle, const char* card, const char* site, const char* text,
                               const char* version) {
  return line(handle, [=](PortSlot& slot) {
    return sendable(version) && addAllowed(slot, {0, card, site}, text) && writeVersion(slot, PW_LIST_ALLOWED, version);
  });
}

PW_EXPORT BOOL SetBlackCardX(int handle, const char* card, const char* version) {
  return line(handle, [=](PortSlot& slot) {
    return sendable(version) && addBlack(slot, {0, card}) && writeVersion(slot, PW_LIST_BLACK, version);
  });
}

// Only the black-list check needs no out buffer. For the other kinds the answer is copied with a
// limit of 11, one more than the ten characters reversedPairs produces.
PW_EXPORT BOOL CheckCardExists(int handle, int kind, const char* card, char* out) {
  if (kind != PW_CHECK_BLACK && out == nullptr) return 0;
  return line(handle, [=](PortSlot& slot) {
    std::string answer;
    if (!checkCard(slot, kind, card, answer)) return false;
    if (kind != PW_CHECK_BLACK) copyOut(out, answer, 11);
    return true;
  });
}

// Both buffers are required before the line is used, and each receives a ten-digit text with a
// limit of 11.
PW_EXPORT BOOL ReadSystemCardRange(int handle, char* from, char* to) {
  if (from == nullptr || to == nullptr) return 0;
  return line(handle, [=](PortSlot& slot) {
    const auto range = readSystemRange(slot);
    if (!range) return false;
    copyOut(from, range->from, 11);
    copyOut(to, range->to, 11);
    return true;
  });
}

// from and to must be decimal numbers of at most ten digits; otherwise nothing is sent.
PW_EXPORT BOOL SetSystemCardRange(int handle, const char* from, const char* to) {
  return line(handle, [=](PortSlot& slot) { return writeSystemRange(slot, from, to); });
}

// Each count is read only when the clock's capability bit for that list allows it.
PW_EXPORT BOOL ReadSavedAllowedClockerCardNumber(int handle, int* n) { return count(handle, ListKind::Allowed, n); }

PW_EXPORT BOOL ReadSavedBlackCardNumber(int handle, int* n) { return count(handle, ListKind::Black, n); }

PW_EXPORT BOOL ReadSavedLockerPassCardNumber(int handle, int* n) { return count(handle, ListKind::DoorPass, n); }
