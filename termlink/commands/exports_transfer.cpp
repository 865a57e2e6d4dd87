// Bulk transfer, USB-stick writers and the placeholders of other terminal
// families.
#include "termlink/commands/arguments.h"
#include "termlink/commands/bulk_transfer.h"
#include "termlink/commands/guarded_command.h"
#include "termlink/commands/usb_stick.h"
#include "termlink/export.h"
#include "termlink/termlink.h"

using namespace termlink;
using namespace termlink::commands;

TERMLINK_EXPORT int _BEGINTRAN(int m, int p, int list, int clear) {
  // The transfer exports after this take an integer handle or socket in place of a machine and
  // port or an address.
  return guardedCommand([&] { return beginTransfer(Endpoint::serial(m, p), list, clear); });
}
TERMLINK_EXPORT int _LANBEGINTRAN(const char* ip, int list, int clear) {
  return guardedCommand([&] { return beginTransfer(Endpoint::network(ip), list, clear); });
}

// Serial and LAN twins both hand their integer to the same transferName. They differ only in the
// parameter's name.
TERMLINK_EXPORT int _TRANCARDNAME(int handle, int card, const char* name) {
  return guardedCommand([&] { return transferName(handle, card, textOf(name)); });
}
TERMLINK_EXPORT int _LANTRANCARDNAME(int socket, int card, const char* name) {
  return guardedCommand([&] { return transferName(socket, card, textOf(name)); });
}

TERMLINK_EXPORT int _TRANCARD(int handle, int card) {
  return guardedCommand([&] { return transferCard(handle, card); });
}
TERMLINK_EXPORT int _LANTRANCARD(int socket, int card) {
  return guardedCommand([&] { return transferCard(socket, card); });
}

// endTransfer takes the list number again alongside the handle.
TERMLINK_EXPORT int _ENDTRAN(int handle, int list) {
  return guardedCommand([&] { return endTransfer(handle, list); });
}
TERMLINK_EXPORT int _LANENDTRAN(int socket, int list) {
  return guardedCommand([&] { return endTransfer(socket, list); });
}

// The trailing int argument has no name and is never read. _COPYCARDX likewise ignores its last
// argument.
TERMLINK_EXPORT int _COPYNAMEX(const char* folder, int card, const char* name, int) {
  return guardedCommand([&] { return copyNameEntry(textOf(folder), card, textOf(name)); });
}
TERMLINK_EXPORT int _COPYCARDX(const char* folder, int card, int) {
  return guardedCommand([&] { return copyCardEntry(textOf(folder), card); });
}
// The old-type name entry writer, as opposed to copyNameEntry used by _COPYNAMEX.
TERMLINK_EXPORT int _COPYNAME(const char* folder, int card, const char* name) {
  return guardedCommand([&] { return copyOldNameEntry(textOf(folder), card, textOf(name)); });
}

// Exports of card-only and fingerprint terminals, which these terminals do
// not have.
TERMLINK_EXPORT int _DELALLONLYCARD(int, int) { return -1; }
TERMLINK_EXPORT int _DELONLYCARD(int, int, int) { return -1; }
TERMLINK_EXPORT int _SENDONLYCARD(int, int, int) { return -1; }
// These ignore every argument and never reach a terminal.
TERMLINK_EXPORT int _DELIDFPALL(int, int) { return -1; }
TERMLINK_EXPORT int _DELIDFPREC(int, int, int, int, int) { return -1; }
TERMLINK_EXPORT int _SENDIDFPREC(int, int, int, int, int) { return -1; }
// The list, record and restore placeholders return 1 where the others return -1.
TERMLINK_EXPORT int _GETIDLIST(int, int) { return 1; }
TERMLINK_EXPORT int _GETIDFPREC(int, int, int, int, int) { return 1; }
TERMLINK_EXPORT int _RESTOREALL(int, int) { return 1; }
TERMLINK_EXPORT int _RESTORE(int, int) { return 1; }
