// Recording the cause of a failure: the slot's recent error and the
// library-wide last error take the same code.
#pragma once

#include "pellowif/port_slot.h"

namespace pellowif {

void setError(PortSlot& slot, int code);

}  // namespace pellowif
