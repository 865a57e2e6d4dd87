// New-type exchanges on a link: replies read with retries,
// commands sent and answered, acknowledgements and retransmission requests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "termlink/bytes.h"
#include "termlink/link_table.h"

namespace termlink {

inline constexpr int kReplyAttempts = 3;
inline constexpr int kReplyAttemptLimitMs = 5000;
inline constexpr int kStatusPauseMs = 20;
inline constexpr std::size_t kChunkCapacity = 1024;

// Reads an n-byte frame, up to three attempts; a failed or invalid attempt
// asks for a retransmission (once any valid reply was seen) and waits 20 ms.
std::optional<Bytes> readReply(Link* link, std::size_t n);

enum class Reply { Ignore, Await };
enum class Then { KeepOpen, Close };

// Sends a frame. Awaiting the reply, reads the status reply: 0 when it is
// valid with status 6, 7 or 8, else 1 (not awaiting: 0). Then closes the
// link, in every case, when asked to.
int exchange(Link* link, std::span<const std::uint8_t> frame, Reply reply, Then then);

// Sends a frame, waits 20 ms and reads the status reply: its status when
// valid with 6, 7 or 8; nothing otherwise.
std::optional<std::uint8_t> sendAndReadStatus(Link* link, std::span<const std::uint8_t> frame);

// Acknowledges the terminal frame with this sequence byte.
bool acknowledge(Link* link, std::uint8_t sequence);

// Asks the terminal to send its last frame again (only once a valid reply
// has been seen since the library was loaded).
void requestRetransmission(Link* link);

}  // namespace termlink
