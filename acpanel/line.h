// Writing to a panel line: every write goes out on a line purged in both
// directions, so that nothing left over from before is taken as an answer.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>

#include "platform/link/link.h"

namespace acpanel::line {

// Discards what was received and not read, and what was written and is still
// queued for sending.
void purgeBoth(velmora::link::Link& link);

// Purges both directions, then writes the bytes and waits until they have left
// the port, at most 10 ms a byte; false when the write failed or the bytes
// did not leave in time (they are then discarded).
bool sendPurged(velmora::link::Link& link, std::span<const std::uint8_t> bytes);

// True when a byte arrives within `wait` (finer than a millisecond deadline).
bool byteWithin(const velmora::link::Link& link, std::chrono::microseconds wait);

}  // namespace acpanel::line
