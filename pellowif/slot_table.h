// Turning the handles callers pass into port slots. Only the handle of an
// open slot names that slot; 0 names the current slot where a settings call
// allows it; every other value names nothing.
#pragma once

#include "pellowif/library_state.h"

namespace pellowif {

// The open slot whose link has this handle, made current; null for 0, -1
// and any handle that is not an open slot's.
PortSlot* slotForLine(int handle);

// As slotForLine, but 0 names the current slot (slot 0 before any port is
// opened), which may be empty.
PortSlot* slotForSettings(int handle);

// The slot of a port or slot number 1..255; null outside.
PortSlot* slotAt(int index);

int indexOf(const PortSlot& slot);
PortSlot& currentSlot();
void makeCurrent(const PortSlot& slot);

// The lowest slot number from 1 that holds no open link; 0 when none up to 255.
int freeSocketSlot();

}  // namespace pellowif
