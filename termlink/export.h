// What every export shares: default visibility, and no exception crosses
// the boundary.
#pragma once

#include <exception>
#include <string>

#define TERMLINK_EXPORT extern "C" __attribute__((visibility("default")))

namespace termlink {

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

}  // namespace termlink
