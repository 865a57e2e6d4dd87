// The communication log: every byte sent and received while a link is open,
// when the ISRECLOG setting is 1.
#pragma once

#include <cstdint>
#include <span>

namespace termlink::commlog {

// Opened with a link (appending to the file of the load date).
void open();
void close();

enum class Direction { Sent, Received };

// One entry: a line of dashes, then time, direction, bytes and count.
// `failed` marks a failed send or receive (count -1 for a failed send).
void record(Direction direction, std::span<const std::uint8_t> bytes, bool failed = false);

}  // namespace termlink::commlog
