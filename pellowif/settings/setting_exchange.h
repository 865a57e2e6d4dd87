// How the settings talk to a clock: the version order that gates their
// commands, WaitOK and the data query on commands that may have been
// refused before anything was sent, and the port time-out some reads use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pellowif/port_slot.h"
#include "pellowif/wire.h"

namespace pellowif::settings {

// The slot's version order (cached identification).
int order(PortSlot& slot);

int portTimeout();

// WaitOK on a command; false, with nothing sent, for a refused command.
bool sendOk(PortSlot& slot, const std::optional<std::string>& command, int timeoutMs = wire::kCommandTimeoutMs);

// The command written without waiting, then the pause; false for a refused command.
bool sendUnanswered(PortSlot& slot, const std::optional<std::string>& command);

// The data query's reply; nothing for a refused command or a failed query.
std::optional<std::string> query(PortSlot& slot, const std::optional<std::string>& command,
                                 int timeoutMs = wire::kCommandTimeoutMs);

// The directly addressed door commands: command verify on and mark parity first.
void prepareDirect(PortSlot& slot);

}  // namespace pellowif::settings
