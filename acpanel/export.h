// What every export shares: default visibility, no exception crosses the
// boundary, and a panel call reaches only an open port and a valid address.
#pragma once

#include <optional>

#include "acpanel/caller_buffer.h"
#include "acpanel/exchange.h"
#include "platform/c_exports.h"

#define ACP_EXPORT VELMORA_C_EXPORT

namespace acpanel {

using velmora::platform::guarded;

// The target of a caller buffer: its port parsed and made current, open,
// and its address valid; nothing otherwise.
std::optional<Target> targetOf(const char* buffer);

// A panel call: clears the result text, finds the target ('V' when there is
// none) and runs `body(target)`, which returns the result code and writes
// the result text. An internal failure inside gives 'W'.
template <typename Body>
int panelCall(char* buffer, Body body) noexcept {
  return guarded([&]() -> int {
    if (buffer == nullptr) return 'V';
    caller_buffer::clearResult(buffer);
    const std::optional<Target> target = targetOf(buffer);
    if (!target) return 'V';
    return body(*target);
  }, static_cast<int>('W'));
}

}  // namespace acpanel
