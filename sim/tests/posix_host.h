// Host-side ends of the simulator's transports, opened with plain POSIX calls
// the way the host library opens them.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "sim/core/bytes.h"
#include "sim/core/unique_fd.h"

namespace velsim::testing {

using namespace std::chrono_literals;

// O_NOCTTY, exclusive mode, raw mode, flushed.
UniqueFd open_serial_like_host(const std::string& path);
UniqueFd connect_tcp(const std::string& address, std::uint16_t port);

void write_bytes(int fd, const Bytes& bytes);
// Up to `count` bytes: fewer when the time runs out first.
Bytes read_bytes(int fd, std::size_t count, std::chrono::milliseconds timeout = 2000ms);

// How long a test waits to be sure no answer comes.
inline constexpr auto kQuietPeriod = 200ms;

}  // namespace velsim::testing
