// The old-type conversation: wake-up with the command, 0x06 / 0x15, an
// optional data frame and its 0x06.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "termlink/bytes.h"
#include "termlink/link.h"

namespace termlink {

inline constexpr int kOldQuietLimitMs = 3000;
inline constexpr int kOldStepPauseMs = 50;

enum class OldRead { Frame, FrameOrSingle };

// Reads one old-type frame from a link, or (FrameOrSingle) a lone 0x06 or
// 0x15. Fails after 3000 ms without new bytes; `heldOnFailure`, when given,
// then tells how many bytes had arrived.
std::optional<Bytes> readOldFrame(Link* link, OldRead what, std::size_t capacity,
                                  std::size_t* heldOnFailure = nullptr);

// Sends one control byte of an old-type dialogue.
bool sendByte(Link* link, std::uint8_t byte);

// Whole old-type command: opens the endpoint's link, wakes with `command`,
// expects 0x06, sends 0x15, then the data frame when `data` is given and
// expects 0x06 for it; closes the link. 0 on success, 1 on failure. An empty
// data payload gives 0 without any conversation.
int oldExchange(const Endpoint& endpoint, std::uint8_t command,
                std::optional<std::span<const std::uint8_t>> data);

}  // namespace termlink
