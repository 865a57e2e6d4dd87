// The initialisations of models 547 and 564: "CJP" and "CJD" are answered;
// "CJW" clears the clock's records and is written without waiting, which is
// also how these models are reset.
#pragma once

#include "pellowif/port_slot.h"

namespace pellowif::settings::identity {

// Type 1 "CJP", 2 "CJD", 3 "CJW"; other types false, nothing sent.
bool init547(PortSlot& slot, int type);

}  // namespace pellowif::settings::identity
