// Runs a command export's body: an argument that cannot be sent gives -1,
// a CARDLEN without an old-type card field gives 1 with last error -5.
#pragma once

#include "termlink/commands/rosters.h"
#include "termlink/commands/write_command.h"
#include "termlink/errors.h"
#include "termlink/library_state.h"

namespace termlink::commands {

template <typename Body>
int guardedCommand(Body body) noexcept {
  try {
    return body();
  } catch (const UnsupportedCardLength&) {
    lib().lastError = kErrCheckData;
    return 1;
  } catch (...) {
    return -1;
  }
}

// Builds a write (a value that does not fit gives -1 before any
// conversation) and runs it.
template <typename Build>
int guardedWrite(const Endpoint& endpoint, Build build) noexcept {
  return guardedCommand([&] { return runWrite(endpoint, build()); });
}

}  // namespace termlink::commands
