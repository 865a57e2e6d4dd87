// Serial links (the library's TComm): the port search, writes and the
// bounded reads of the protocol.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "termlink/bytes.h"
#include "termlink/link_opening.h"

namespace termlink::serial_link {

inline constexpr int kFirstPort = 1;
inline constexpr int kLastPort = 8;
inline constexpr int kReadLimitMs = 3000;
inline constexpr int kQueueDiscardAbove = 1024;

// Port search from `port`: ports port..8, then 1..port-1, each at 57600,
// 19200 and the port's current rate. The first port that opens is the link.
LinkOpening open(int port);

bool write(Link& link, std::span<const std::uint8_t> data);

// Waits up to 3000 ms for bytes and reads what is queued in one read
// (possibly nothing at the deadline). Fails when more than 1024 bytes were
// queued (they are discarded) or on a port error.
std::optional<Bytes> readBounded(Link& link, std::size_t capacity);

// The same within the caller's time (real-time records).
std::optional<Bytes> readWithin(Link& link, std::size_t capacity, int timeoutMs);

}  // namespace termlink::serial_link
