// Load-time start of the shared library.
#include "termlink/library_state.h"

namespace {

__attribute__((constructor)) void startLibrary() {
  try {
    termlink::loadLibrary();
  } catch (...) {
  }
}

}  // namespace
