// `termctl realtime`: punches printed as they happen.
#pragma once

#include "command.h"

namespace termctl {

// Reconnection attempts after a LAN terminal drops the connection, unless
// --retries says otherwise; the waits before them double from 1 s up to 8 s.
inline constexpr int kDefaultReconnectTries = 5;

int followRealtime(const Target& target, const Args& args);

}  // namespace termctl
