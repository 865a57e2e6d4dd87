// LAN links (the library's TLanSocket and TPing): echo, connect to port
// 1024, writes and the bounded reads of the protocol.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "termlink/bytes.h"

namespace termlink::lan_link {

inline constexpr int kEchoTimeoutMs = 3000;
inline constexpr int kEchoTtl = 64;
inline constexpr int kConnectTimeoutMs = 3000;
inline constexpr int kWritableWaitMs = 3000;
inline constexpr int kSendAttempts = 10;
inline constexpr int kSendRetryPauseMs = 100;
inline constexpr int kDataWaitMs = 1000;
inline constexpr int kReadLimitMs = 3000;

// Echo, then a TCP connection to port 1024. The socket becomes the
// library's socket and is returned; 0 on failure (last error -3 when the
// echo gets no answer, -4 when the connection fails).
int open(const char* ip);

// Closes a socket; the library's socket becomes 0. Socket 0: nothing.
void close(int socket);

bool write(int socket, std::span<const std::uint8_t> data);

// Waits up to 1 s for data (failing when none comes) and receives up to
// `capacity` bytes.
std::optional<Bytes> readBounded(int socket, std::size_t capacity);

// One wait of up to 1 s and one receive; fails when nothing arrives.
std::optional<Bytes> readOnce(int socket, std::size_t capacity);

}  // namespace termlink::lan_link
