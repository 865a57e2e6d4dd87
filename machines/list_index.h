// Index checking of the zero-based lists: an index outside 0 to Count-1 is
// an automation error from the list's ProgID.
#pragma once

#include <cstdint>
#include <string>

#include "automation/automation_error.h"

namespace velmora::machines {

inline std::size_t checkedIndex(std::int32_t index, std::size_t count, const char* progId) {
  if (index < 0 || static_cast<std::size_t>(index) >= count) {
    throw automation::AutomationError(progId, "list index out of bounds (" + std::to_string(index) + ")");
  }
  return static_cast<std::size_t>(index);
}

}  // namespace velmora::machines
