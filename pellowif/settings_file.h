// The settings file "pellowif.ini" in the host folder, written at
// disconnect for slots whose model was set by the caller. The library
// never reads it back.
#pragma once

#include "pellowif/port_slot.h"

namespace pellowif::settings_file {

inline constexpr const char* kFileName = "pellowif.ini";

// Writes the slot's section "COM<port>-<clock ID>"; false when the file
// cannot be written.
bool write(const PortSlot& slot);

}  // namespace pellowif::settings_file
