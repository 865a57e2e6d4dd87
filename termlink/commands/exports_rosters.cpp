// Roster exports: lists, names, staff numbers, enable/disable, messages.
// Each serial export and its LAN twin run the same command over their
// endpoint.
#include "termlink/commands/arguments.h"
#include "termlink/commands/guarded_command.h"
#include "termlink/commands/roster_sequences.h"
#include "termlink/commands/rosters.h"
#include "termlink/export.h"
#include "termlink/termlink.h"

using namespace termlink;
using namespace termlink::commands;

namespace {

// Wraps bodies that handshake and talk to the terminal themselves rather than building a single
// write. Only guardedCommand's exception mapping applies: UnsupportedCardLength gives 1 and sets
// the last error, and any other exception gives -1.
template <typename Body>
int run(Body body) {
  return guardedCommand(body);
}

// Passed to guardedWrite as a builder. A new-type terminal gets its name list cleared, and an
// old-type terminal gets kOldDeleteNames with a payload of two zero bytes.
WriteCommand allNamesDeletion() {
  WriteCommand c = listWrite(kClear, kNameList);
  c.old = [] { return OldCommand {kOldDeleteNames, Bytes {0, 0}}; };
  return c;
}

// Packs the flat export arguments into MessageArgs. If messageWrite throws because the text is
// over 234 bytes, guardedWrite returns -1. The builder runs as the argument of runWrite, so no
// exchange has happened at that point.
int sendMessage(const Endpoint& e, int kind, int number, int card, int a, int b, int sMonth, int sDay, int sHour,
                int sMinute, int eMonth, int eDay, int eHour, int eMinute, const char* text) {
  return guardedWrite(e, [&] {
    return messageWrite({kind, number, card, a, b, sMonth, sDay, sHour, sMinute, eMonth, eDay, eHour, eMinute,
                         textOf(text)});
  });
}

// Attempt count for _LANDELSN. The serial export tries once, and deleteStaffNumber waits 1000 ms
// between attempts.
constexpr int kLanStaffNumberTries = 3;

Endpoint serial(int machine, int port) { return Endpoint::serial(machine, port); }
Endpoint lan(const char* ip) { return Endpoint::network(ip); }

}  // namespace

// A plain new-type list write: listWrite attaches no old-type form.
TERMLINK_EXPORT int _DELALLCARD(int m, int p) { return guardedWrite(serial(m, p), [] { return listWrite(kClear, kCardList); }); }
TERMLINK_EXPORT int _LANDELALLCARD(const char* ip) { return guardedWrite(lan(ip), [] { return listWrite(kClear, kCardList); }); }

// Deletes the card's 4-byte entry from the name list (kNameList), not from the card list.
TERMLINK_EXPORT int _DELCARD(int m, int p, int card) {
  return guardedWrite(serial(m, p), [&] { return listWrite(kDelete, kNameList, cardEntry(card)); });
}
TERMLINK_EXPORT int _LANDELCARD(const char* ip, int card) {
  return guardedWrite(lan(ip), [&] { return listWrite(kDelete, kNameList, cardEntry(card)); });
}

// Both twins share allNamesDeletion, so their new-type and old-type forms are identical.
TERMLINK_EXPORT int _DELETEALLNAME(int m, int p) { return guardedWrite(serial(m, p), allNamesDeletion); }
TERMLINK_EXPORT int _LANDELETEALLNAME(const char* ip) { return guardedWrite(lan(ip), allNamesDeletion); }

// sendOldName sends the old-type command without a handshake and then pauses 100 ms. The name is
// converted first when the Language setting asks for it.
TERMLINK_EXPORT int _SENDNAME(int m, int p, int card, const char* name) {
  return run([&] { return sendOldName(serial(m, p), card, textOf(name)); });
}
TERMLINK_EXPORT int _LANSENDNAME(const char* ip, int card, const char* name) {
  return run([&] { return sendOldName(lan(ip), card, textOf(name)); });
}

// changeCard handshakes and then picks the two-write new-type sequence or the single old-type
// card-change command.
TERMLINK_EXPORT int _CHANGENAMEID(int m, int p, int card, int newCard) {
  return run([&] { return changeCard(serial(m, p), card, newCard); });
}
TERMLINK_EXPORT int _LANCHANGENAMEID(const char* ip, int card, int newCard) {
  return run([&] { return changeCard(lan(ip), card, newCard); });
}

// The serial twin handshakes first, so a new-type terminal gives -1. The LAN twin sends the
// old-type command straight away with no type check.
TERMLINK_EXPORT int _SETSN(int m, int p, int card, int staffNumber) {
  return run([&] { return setStaffNumber(serial(m, p), card, staffNumber, true); });
}
TERMLINK_EXPORT int _LANSETSN(const char* ip, int card, int staffNumber) {
  return run([&] { return setStaffNumber(lan(ip), card, staffNumber, false); });
}

// Serial makes one attempt, LAN up to kLanStaffNumberTries. The staff number travels as 2 bytes.
TERMLINK_EXPORT int _DELSN(int m, int p, int staffNumber) {
  return run([&] { return deleteStaffNumber(serial(m, p), staffNumber, 1); });
}
TERMLINK_EXPORT int _LANDELSN(const char* ip, int staffNumber) {
  return run([&] { return deleteStaffNumber(lan(ip), staffNumber, kLanStaffNumberTries); });
}

// On new-type terminals, enabling and disabling both clear the card list and the name list after
// writing the list mode.
TERMLINK_EXPORT int _ENABLEALL(int m, int p) { return run([&] { return setAllEnabled(serial(m, p), true); }); }
TERMLINK_EXPORT int _LANENABLEALL(const char* ip) { return run([&] { return setAllEnabled(lan(ip), true); }); }
TERMLINK_EXPORT int _DISABLEALL(int m, int p) { return run([&] { return setAllEnabled(serial(m, p), false); }); }
TERMLINK_EXPORT int _LANDISABLEALL(const char* ip) { return run([&] { return setAllEnabled(lan(ip), false); }); }

// The card is sent as 2 bytes whatever CARDLEN is, without a handshake.
TERMLINK_EXPORT int _ENABLEPERSON(int m, int p, int card) {
  return run([&] { return setPersonEnabled(serial(m, p), card, true); });
}
TERMLINK_EXPORT int _LANENABLEPERSON(const char* ip, int card) {
  return run([&] { return setPersonEnabled(lan(ip), card, true); });
}
TERMLINK_EXPORT int _DISABLEPERSON(int m, int p, int card) {
  return run([&] { return setPersonEnabled(serial(m, p), card, false); });
}
TERMLINK_EXPORT int _LANDISABLEPERSON(const char* ip, int card) {
  return run([&] { return setPersonEnabled(lan(ip), card, false); });
}

// Arguments map to MessageArgs in order: kind, number, card, a, b, the start
// month/day/hour/minute, the end month/day/hour/minute, then the text.
TERMLINK_EXPORT int _SENDVOICE(int m, int p, int kind, int number, int card, int a, int b, int sMonth, int sDay,
                               int sHour, int sMinute, int eMonth, int eDay, int eHour, int eMinute,
                               const char* text) {
  return sendMessage(serial(m, p), kind, number, card, a, b, sMonth, sDay, sHour, sMinute, eMonth, eDay, eHour,
                     eMinute, text);
}
TERMLINK_EXPORT int _LANSENDVOICE(const char* ip, int kind, int number, int card, int a, int b, int sMonth,
                                  int sDay, int sHour, int sMinute, int eMonth, int eDay, int eHour, int eMinute,
                                  const char* text) {
  return sendMessage(lan(ip), kind, number, card, a, b, sMonth, sDay, sHour, sMinute, eMonth, eDay, eHour, eMinute,
                     text);
}

// The message number is sent as a 4-byte entry to new-type terminals and as 2 bytes in the
// old-type form.
TERMLINK_EXPORT int _DELVOICE(int m, int p, int number) {
  return guardedWrite(serial(m, p), [&] { return messageDeletion(number); });
}
TERMLINK_EXPORT int _LANDELVOICE(const char* ip, int number) {
  return guardedWrite(lan(ip), [&] { return messageDeletion(number); });
}
// In the old-type form, deleting all messages is kOldDeleteMessage with number bytes 0, 0.
TERMLINK_EXPORT int _DELALLVOICE(int m, int p) { return guardedWrite(serial(m, p), allMessagesDeletion); }
TERMLINK_EXPORT int _LANDELALLVOICE(const char* ip) { return guardedWrite(lan(ip), allMessagesDeletion); }
