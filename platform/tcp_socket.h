// TCP client sockets (POSIX), with poll-based waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <netinet/in.h>

namespace velmora::platform::tcp {

// The IPv4 address of a dotted-quad text, or nothing for anything else.
std::optional<in_addr> parseIPv4(const char* text);

// Connects to address:port within the time; the socket (never 0) or -1.
int connect(const in_addr& address, std::uint16_t port, int timeoutMs);

// Stops receiving and closes the socket.
void close(int fd);

bool waitWritable(int fd, int timeoutMs);
bool waitReadable(int fd, int timeoutMs);

// One send of the whole buffer (MSG_NOSIGNAL): true when all was sent and
// the socket reports no error.
bool sendAll(int fd, std::span<const std::uint8_t> data);

// One receive of up to `capacity` bytes, without waiting: the count, 0 at
// end of stream, kNothingYet when no byte waits, -1 on error.
inline constexpr int kNothingYet = -2;
int receive(int fd, std::uint8_t* buf, std::size_t capacity);

}  // namespace velmora::platform::tcp
