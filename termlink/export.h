// What every export shares: default visibility, and no exception crosses
// the boundary.
#pragma once

#include <exception>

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

}  // namespace termlink
