// New-type exchanges on the current link: replies read with retries,
// commands sent and answered, acknowledgements and retransmission requests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "termlink/bytes.h"

namespace termlink {

inline constexpr int kReplyAttempts = 3;
inline constexpr int kReplyAttemptLimitMs = 5000;
inline constexpr int kStatusPauseMs = 20;
inline constexpr std::size_t kChunkCapacity = 1024;

// Reads an n-byte frame, up to three attempts; a failed or invalid attempt
// asks for a retransmission (once any valid reply was seen) and waits 20 ms.
std::optional<Bytes> readReply(std::size_t n);

// Sends a frame. With `wait`, reads the status reply: 0 when it is valid with
// status 6, 7 or 8, else 1 (without wait: 0). With `close`, the link is
// closed afterwards in every case.
int exchange(std::span<const std::uint8_t> frame, bool wait, bool close);

// Sends a frame, waits 20 ms and reads the status reply: its status when
// valid with 6, 7 or 8; nothing otherwise.
std::optional<std::uint8_t> sendAndReadStatus(std::span<const std::uint8_t> frame);

// Acknowledges the terminal frame with this sequence byte.
bool acknowledge(std::uint8_t sequence);

// Asks the terminal to send its last frame again (only once a valid reply
// has been seen since the library was loaded).
void requestRetransmission();

}  // namespace termlink
