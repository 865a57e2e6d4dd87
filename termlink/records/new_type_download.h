// The new-type download dialogue on a link the handshake left open.
//
// Start: command 131, sub = selector (1: the records no download has taken
// yet, 0: all), param 0, answered by a status reply. Then the terminal sends
// a 14-byte count frame (count at offsets 9-12, big-endian), one 22-byte
// record frame per record (the 11-byte record at offsets 9-19, checksum byte
// at 21) and a 12-byte end frame (check value at offsets 9-10, big-endian;
// card-width code at 7). The host acknowledges each frame before the next
// comes; a record frame with the sequence byte of the previous one is a
// repetition and is skipped. The records are saved when the running total of
// the record frames' checksum bytes reaches the check value.
#pragma once

#include <cstdint>
#include <optional>

#include "termlink/link.h"

namespace termlink::records {

struct NewTypeDownload {
  bool started = false;                // the terminal accepted the start command
  std::optional<std::uint32_t> saved;  // the record count, once saved
};

// Leaves the cause of any failure in the last error and the link closed.
NewTypeDownload downloadNewType(const Endpoint& endpoint, std::uint8_t selector);

}  // namespace termlink::records
