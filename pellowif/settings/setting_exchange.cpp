/*
 * Settings' link to the exchange layer: each send or query takes a command that may be empty and,
 * when it is, fails before anything reaches the line. A builder's refusal therefore needs no
 * separate check by the caller.
 */
#include "pellowif/settings/setting_exchange.h"

#include "pellowif/clock_model.h"
#include "pellowif/exchange.h"
#include "pellowif/library_state.h"
#include "pellowif/ports.h"

namespace pellowif::settings {

int order(PortSlot& slot) { return clock_model::versionOrder(slot, true); }

int portTimeout() { return lib().settings.portTimeoutMs; }

bool sendOk(PortSlot& slot, const std::optional<std::string>& command, int timeoutMs) {
  return command && exchange::waitOk(slot, *command, timeoutMs);
}

bool sendUnanswered(PortSlot& slot, const std::optional<std::string>& command) {
  return command && exchange::writeUnanswered(slot, *command);
}

std::optional<std::string> query(PortSlot& slot, const std::optional<std::string>& command, int timeoutMs) {
  if (!command) return std::nullopt;
  return exchange::dataQuery(slot, *command, timeoutMs);
}

// Verify is switched on in both the slot and the library settings before parity is marked.
void prepareDirect(PortSlot& slot) {
  slot.cmdVerify = true;
  lib().settings.cmdVerify = true;
  ports::markParity(slot);
}

}  // namespace pellowif::settings
