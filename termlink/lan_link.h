// LAN links (the library's TLanSocket and TPing): echo, connect to port
// 1024, writes and the bounded reads of the protocol.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "termlink/bytes.h"
#include "termlink/link_opening.h"

namespace termlink::lan_link {

inline constexpr int kEchoTimeoutMs = 3000;
inline constexpr int kEchoTtl = 64;
inline constexpr int kConnectTimeoutMs = 3000;
inline constexpr int kWritableWaitMs = 3000;
inline constexpr int kSendAttempts = 10;
inline constexpr int kSendRetryPauseMs = 100;
inline constexpr int kDataWaitMs = 1000;

// Echo, then a TCP connection to port 1024.
LinkOpening open(const char* ip);

// Waits up to 3 s until the socket takes data, then sends, up to ten times
// 100 ms apart.
bool write(Link& link, std::span<const std::uint8_t> data);

// Waits up to 1 s for data and receives up to `capacity` bytes, telling how
// the wait ended.
velmora::link::ReadResult receive(Link& link, std::size_t capacity);

// The same, failing when nothing arrives.
std::optional<Bytes> read(Link& link, std::size_t capacity);

}  // namespace termlink::lan_link
