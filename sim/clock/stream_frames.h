// The frames of the record stream ("CA9"). The clock sends a header, and on
// the host's acknowledgement the records in blocks of at most 400, each
// record in code bytes (see code_bytes.h), each block followed by the code
// bytes of its 16-bit sum (the sum of its data bytes, high byte first). The
// host acknowledges the header and every block.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/core/bytes.h"

namespace velsim::clocks {

// Clock IDs below 256 travel as one byte, the others as two (high first).
std::size_t id_size(unsigned id);

// 0xAA, the clock ID, the record count (16-bit big-endian), two spare bytes
// 00 00, and a last byte that makes the XOR of every byte after the first 0.
Bytes stream_header(unsigned id, std::uint16_t count);

// The host's answers: one-byte IDs ACK = id, id, 53, 53 and
// NAK = ~id, ~id, AC, AC; two-byte IDs ACK = hi, ~hi, lo, ~lo, 53, 53 and
// NAK = ~hi, hi, ~lo, lo, AC, AC.
Bytes stream_ack(unsigned id);
Bytes stream_nak(unsigned id);

std::uint16_t block_sum(const std::vector<Bytes>& records);

// The code bytes of the records, then those of their block sum.
Bytes stream_block(const std::vector<Bytes>& records);

}  // namespace velsim::clocks
