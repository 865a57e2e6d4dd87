// Exports that poll one clock on a shared line for the card just presented
// and tell it what became of the record.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "pellowif/exchange.h"
#include "pellowif/export.h"
#include "pellowif/hex.h"
#include "pellowif/library_state.h"
#include "pellowif/line_io.h"
#include "pellowif/moments.h"
#include "pellowif/out_text.h"
#include "pellowif/realtime.h"

using namespace pellowif;

namespace {

// Every command to a polled clock turns command verification on, both for the slot and as the
// library default. None of these exports turn it back off.
void verifyOn(PortSlot& slot) {
  slot.cmdVerify = true;
  lib().settings.cmdVerify = true;
}

// An "E" command to clock `id` (its ID twice) and the rest of it; nothing
// when the ID does not fit.
std::optional<std::string> directCommand(const char* head, int id, const std::string& rest = {}) {
  // With 1-byte IDs, id 5 gives "0505", so head "EO" becomes "EO0505".
  const auto ids = exchange::directId(id);
  if (!ids) return std::nullopt;
  return head + *ids + rest;
}

// Polls into a RealRecord and copies out the card and `values` values.
BOOL cardInto(int handle, int id, char* out, std::size_t values) {
  if (out == nullptr) return 0;
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto polled = realtime::poll(slot, id);
    if (!polled) return false;
    const RealRecord& r = polled->record;
    RealCard card{};
    std::memcpy(card.card, r.card, sizeof card.card);
    card.marked = r.marked;
    card.empty = r.empty;
    // The six values follow door in RealCard in this order. Copying only the first `values` of
    // them lets the three-value form stop after value1.
    const int32_t all[6] = {r.door, r.state, r.value1, r.value2, r.value3, r.value4};
    std::memcpy(&card.door, all, sizeof(int32_t) * values);
    // Only the card, marked, empty and the chosen values reach out. out therefore needs
    // offsetof(RealCard, door) plus 4 bytes per value, for example 12 more bytes for
    // GetCardOnReader.
    std::memcpy(out, &card, offsetof(RealCard, door) + sizeof(int32_t) * values);
    return true;
  });
}

}  // namespace

PW_EXPORT BOOL RealReadRecord(int handle, int id, RealRecord* record) {
  // The caller gives the room it provided in record->size, which must at least cover that field
  // itself. The copy is capped at both that size and sizeof(RealRecord).
  if (record == nullptr || record->size < static_cast<int32_t>(sizeof record->size)) return 0;
  const std::size_t room = std::min(static_cast<std::size_t>(record->size), sizeof(RealRecord));
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto polled = realtime::poll(slot, id);
    if (!polled) return false;
    RealRecord filled = polled->record;
    // A size of 0 from the poll is replaced with the caller's size, so the header written back
    // keeps the value the caller gave.
    if (filled.size == 0) filled.size = record->size;
    // Never past the size the caller gave.
    std::memcpy(record, &filled, room);
    return true;
  });
}

PW_EXPORT BOOL RealReadCard(int handle, int id, char* out) { return cardInto(handle, id, out, 6); }

PW_EXPORT BOOL GetCardOnReader(int handle, int id, char* out) { return cardInto(handle, id, out, 3); }

PW_EXPORT BOOL RealReadStringRecord(int handle, int id, char* out) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto command = directCommand("EO", id);
    if (!command) return false;
    verifyOn(slot);
    const std::string reply = exchange::sendAndRead(slot, *command, lib().settings.portTimeoutMs);
    // An empty reply is not parsed at all. A non-empty reply is formatted against the current
    // moment.
    const auto text = reply.empty() ? std::nullopt : realtime::stringRecord(reply, moments::now());
    if (!text) return false;
    copyOut(out, *text);
    return true;
  });
}

PW_EXPORT int RealReadRecordEx(int handle, int door, int id, char* out) {
  // out is emptied first. It stays "" when the handle, door or ID is rejected, or when the reply
  // is neither "OVER" nor 32 characters long. The return value is 0 in every case, so callers must
  // go by out.
  copyOut(out, "");
  onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto ids = exchange::checkedId(id);
    // The door must be a single decimal digit. The ID always takes the four-byte checked form,
    // whatever the ID length setting. For example, door 1 and id 1 give "CNGA1" + "00ff01fe".
    if (door < 0 || door > 9 || !ids) return false;
    const std::string reply =
        exchange::sendAndRead(slot, "CNGA" + std::to_string(door) + *ids, lib().settings.portTimeoutMs);
    if (reply == "OVER") {
      copyOut(out, "0");
    } else if (reply.size() == 32) {
      copyOut(out, realtime::storedFormLine(reply));
    }
    return true;
  });
  return 0;
}

PW_EXPORT BOOL RealReadRecordBack(int handle, int id) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto command = directCommand("EW", id);
    if (!command) return false;
    verifyOn(slot);
    return exchange::waitOk(slot, *command, lib().settings.portTimeoutMs);
  });
}

PW_EXPORT BOOL RealFeedback(int handle, int id, int a, int value, int b) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    std::optional<std::string> rest;
    // A nonnegative value sends "err" followed by its decimal digits. Otherwise a and b go as two
    // upper-case hex digits each, and the call fails when either one needs more than two digits.
    if (value >= 0) {
      rest = "err" + std::to_string(value);
    } else if (const auto first = hex::upper(a, 2), second = hex::upper(b, 2); first && second) {
      rest = *first + *second;
    }
    const auto command = rest ? directCommand("EM", id, *rest) : std::nullopt;
    if (!command) return false;
    verifyOn(slot);
    // The command is written without waiting for any reply.
    return line_io::writeText(slot, *command);
  });
}

PW_EXPORT BOOL RealAnswerLossInfo(int handle, int id, int flag) {
  if (flag != 0 && flag != 1) return 0;
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    // flag is already 0 or 1, so its two-digit form always exists. For example, id 5 with 1-byte
    // IDs gives "EU0505" + "01".
    const auto command = directCommand("EU", id, *hex::upper(flag, 2));
    if (!command) return false;
    verifyOn(slot);
    return exchange::waitOk(slot, *command, lib().settings.portTimeoutMs);
  });
}
