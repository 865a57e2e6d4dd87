// The communication log: every byte sent and received while a link is open,
// when the ISRECLOG setting is 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "termlink/link_table.h"

namespace termlink::commlog {

// Logs the link's traffic from now on, opening the log (appending to the file
// of the load date); closing the link closes the log.
std::unique_ptr<Link> attach(std::unique_ptr<Link> link);

// Logs a send that never reached the link (it would not take data); false.
bool sendFailed(const Link& link, std::span<const std::uint8_t> bytes);

enum class Direction { Sent, Received };

// One entry: a line of dashes, then time, direction, bytes and count.
// `failed` marks a failed send or receive (count -1 for a failed send).
void record(Direction direction, std::span<const std::uint8_t> bytes, bool failed = false);

// While it lives, sent frames of `frameSize` bytes show "**" in place of
// the bytes at [offset, offset + length): secrets never reach the log.
class HiddenBytes {
 public:
  HiddenBytes(std::size_t frameSize, std::size_t offset, std::size_t length);
  ~HiddenBytes();
  HiddenBytes(const HiddenBytes&) = delete;
  HiddenBytes& operator=(const HiddenBytes&) = delete;
};

}  // namespace termlink::commlog
