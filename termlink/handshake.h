// Waking a terminal and telling its generation.
#pragma once

#include <cstdint>

#include "termlink/library_state.h"
#include "termlink/link.h"

namespace termlink {

inline constexpr int kWakePauseMs = 50;
inline constexpr std::size_t kWakeAnswerCapacity = 64;

// Sends the wake-up frame for an address and a command.
bool wake(Link* link, std::uint8_t address, std::uint8_t command);

// Opens the endpoint's link, wakes it with the probe and classifies the
// answer. New-type (0x24): the link stays open as the current one for the
// command. Old-type
// (0x06): the wake-up frame is sent once more and the link closed. Anything
// else: last error -10 and the link closed. 0 on success, 1 on failure; the
// answer is kept in the library's state.
int handshake(const Endpoint& endpoint);

inline bool isNewType() { return lib().wakeAnswer == 0x24; }

}  // namespace termlink
