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
// However the bytes drip in, one read ends once the quiet limit and the wire
// time of the largest old-type frame (five header bytes, 255 data bytes and
// the check) at the slowest rate of these lines, 9600 baud with ten bits a
// byte, have passed since it began: 3000 + 272 ms.
inline constexpr std::size_t kOldDataLimit = 255;
inline constexpr int kLargestOldFrame = 5 + kOldDataLimit + 1;
inline constexpr int kSlowestBaud = 9600;
inline constexpr int kOldReadLimitMs =
    kOldQuietLimitMs + (kLargestOldFrame * 10 * 1000 + kSlowestBaud - 1) / kSlowestBaud;
inline constexpr int kOldStepPauseMs = 50;

enum class OldRead { Frame, FrameOrSingle };

// Reads one old-type frame from a link, or (FrameOrSingle) a lone 0x06 or
// 0x15. Fails after 3000 ms without new bytes, or when the read limit
// passed; `heldOnFailure`, when given, then tells how many bytes had arrived.
std::optional<Bytes> readOldFrame(Link* link, OldRead what, std::size_t capacity,
                                  std::size_t* heldOnFailure = nullptr);

// Sends one control byte of an old-type dialogue.
bool sendByte(Link* link, std::uint8_t byte);

// Whole old-type command: opens the endpoint's link, wakes with `command`,
// expects 0x06, sends 0x15, then the data frame when `data` is given and
// expects 0x06 for it; closes the link. 0 on success, 1 on failure. An empty
// data payload gives 0 without any conversation; one longer than a frame's
// length byte can say (255 bytes) throws std::length_error before anything
// is sent.
int oldExchange(const Endpoint& endpoint, std::uint8_t command,
                std::optional<std::span<const std::uint8_t>> data);

}  // namespace termlink
