/*
 * Writes one failure code into both the given slot and the library-wide settings, so either place
 * can be read back later.
 */
#include "pellowif/errors.h"

#include "pellowif/library_state.h"

namespace pellowif {

void setError(PortSlot& slot, int code) {
  slot.recentError = code;
  lib().settings.lastError = code;
}

}  // namespace pellowif
