// Roster commands that take more than one write or run without a handshake.
#pragma once

#include <string>

#include "termlink/link.h"

namespace termlink::commands {

// New-type: the old card leaves the card list and the new one joins it (0
// only when both are acknowledged). Old-type: the card-change command.
int changeCard(const Endpoint& endpoint, int card, int newCard);

// New-type: list mode (1 enable, 0 disable), then both lists cleared.
// Old-type: enable-all or disable-all.
int setAllEnabled(const Endpoint& endpoint, bool enable);

// Old-type only. With `handshakeFirst` a new-type terminal gives -1.
int setStaffNumber(const Endpoint& endpoint, int card, int staffNumber, bool handshakeFirst);

// Old-type only, without a handshake; `tries` attempts 1000 ms apart.
int deleteStaffNumber(const Endpoint& endpoint, int staffNumber, int tries);

// Old-type only, without a handshake; a 100 ms pause follows.
int sendOldName(const Endpoint& endpoint, int card, const std::string& name);

// Old-type only, without a handshake.
int setPersonEnabled(const Endpoint& endpoint, int card, bool enable);

}  // namespace termlink::commands
