// What every export shares: default visibility, no exception crosses the
// boundary, and a call that names a port reaches only an open slot.
#pragma once

#include "pellowif/slot_table.h"
#include "platform/c_exports.h"

#define PW_EXPORT VELMORA_C_EXPORT

namespace pellowif {

using velmora::platform::guarded;
using velmora::platform::textOf;

// Runs `body` on the slot `find` gives for `handle`; `failure` when it
// gives none or the body fails inside. A bool result becomes 1 or 0.
template <typename Result, typename Body>
Result withSlot(PortSlot* (*find)(int), int handle, Result failure, Body body) noexcept {
  return guarded([&] {
    PortSlot* slot = find(handle);
    return slot != nullptr ? static_cast<Result>(body(*slot)) : failure;
  }, failure);
}

// Calls that talk on a line: only an open slot's handle (made current).
template <typename Result, typename Body>
Result onLine(int handle, Result failure, Body body) noexcept {
  return withSlot(slotForLine, handle, failure, body);
}

// Settings calls: 0 names the current slot, which may be empty.
template <typename Result, typename Body>
Result onSettings(int handle, Result failure, Body body) noexcept {
  return withSlot(slotForSettings, handle, failure, body);
}

}  // namespace pellowif
