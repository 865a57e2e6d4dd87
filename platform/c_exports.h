// What the exported C functions of every library share: default
// visibility, and no exception crosses the boundary.
#pragma once

#include <string>

#define VELMORA_C_EXPORT extern "C" __attribute__((visibility("default")))

namespace velmora::platform {

// Runs an export's body; an internal failure gives `onFailure`.
template <typename Body, typename Result>
Result guarded(Body body, Result onFailure) noexcept {
  try {
    return body();
  } catch (...) {
    return onFailure;
  }
}

// A text argument; a null pointer is an empty text.
inline std::string textOf(const char* text) { return text != nullptr ? text : ""; }

}  // namespace velmora::platform
