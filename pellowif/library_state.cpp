/*
 * Keeps the single LibraryState, constructed on the first lib() call.
 */
#include "pellowif/library_state.h"

namespace pellowif {

LibraryState& lib() {
  static LibraryState state;
  return state;
}

}  // namespace pellowif
