// Bulk roster transfer: one link held open across many calls. Begin hands
// the open link to the caller by its handle (serial) or socket (LAN); each
// entry call talks on the link its handle names; end closes it. A handle the
// library did not give out reaches nothing.
#pragma once

#include <string>

#include "termlink/link.h"

namespace termlink::commands {

// List 1 is the name list, list 2 the card list.
enum BulkList { kBulkNames = 1, kBulkCards = 2 };

// Handshake; with clear 1 the list is emptied first. The handle (0 for an
// old-type terminal, whose link the handshake closed), or -1.
int beginTransfer(const Endpoint& endpoint, int list, int clear);

// The card's name entry replaced. 0 or -1; the link stays open.
int transferName(int handle, int card, const std::string& name);
// The card added to the card list. 0 or -1; the link stays open.
int transferCard(int handle, int card);
// Marks the end of the list's transfer and closes the link; -1 (link left
// open) for a list other than 1 or 2, and for a handle the library did not
// give out.
int endTransfer(int handle, int list);

}  // namespace termlink::commands
