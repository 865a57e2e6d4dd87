/*
 * Builds the clock-side bytes of the record stream: the header with the clock ID and record count,
 * the ACK and NAK patterns the host's answers are compared against, and data blocks of code pairs
 * followed by their sum. id_size picks one or two ID bytes, and the header, ACK and NAK each
 * branch on it.
 */
#include "sim/clock/stream_frames.h"

#include "sim/clock/code_bytes.h"
#include "sim/clock/text_frames.h"
#include "sim/clock/wire.h"

namespace velsim::clocks {

namespace {

std::uint8_t inverted(unsigned byte) { return static_cast<std::uint8_t>(~byte); }

}  // namespace

std::size_t id_size(unsigned id) { return id < wire::kFirstTwoByteId ? 1 : 2; }

// Example: ID 5 with count 2 gives AA 05 00 02 00 00 07, since 05 XOR 02 is 07. ID 300 puts its
// high byte 01 before 2C.
Bytes stream_header(unsigned id, std::uint16_t count) {
  Bytes header{wire::kHeaderMarker};
  if (id_size(id) == 2) header.push_back(static_cast<std::uint8_t>(id >> 8));
  header.push_back(static_cast<std::uint8_t>(id));
  header.push_back(static_cast<std::uint8_t>(count >> 8));
  header.push_back(static_cast<std::uint8_t>(count));
  header.push_back(0x00);
  header.push_back(0x00);
  // The XOR skips the marker, so XORing every byte after it, this one included, gives 0.
  header.push_back(xor_of(ByteView(header).subspan(1)));
  return header;
}

Bytes stream_ack(unsigned id) {
  const auto high = (id >> 8) & 0xFF;
  const auto low = id & 0xFF;
  if (id_size(id) == 1) return {static_cast<std::uint8_t>(low), static_cast<std::uint8_t>(low), wire::kAckTail, wire::kAckTail};
  return {static_cast<std::uint8_t>(high), inverted(high), static_cast<std::uint8_t>(low), inverted(low),
          wire::kAckTail, wire::kAckTail};
}

Bytes stream_nak(unsigned id) {
  const auto high = (id >> 8) & 0xFF;
  const auto low = id & 0xFF;
  if (id_size(id) == 1) return {inverted(low), inverted(low), wire::kNakTail, wire::kNakTail};
  return {inverted(high), static_cast<std::uint8_t>(high), inverted(low), static_cast<std::uint8_t>(low),
          wire::kNakTail, wire::kNakTail};
}

// Adds every data byte of every record into 16 bits, wrapping past 65535. The code bytes
// themselves are not summed.
std::uint16_t block_sum(const std::vector<Bytes>& records) {
  std::uint16_t sum = 0;
  for (const auto& record : records) {
    for (const auto b : record) sum = static_cast<std::uint16_t>(sum + b);
  }
  return sum;
}

Bytes stream_block(const std::vector<Bytes>& records) {
  Bytes block;
  for (const auto& record : records) append(block, code_pairs(record));
  const auto sum = block_sum(records);
  // The sum goes high byte first, each half as its own code pair.
  append_code_pair(block, static_cast<std::uint8_t>(sum >> 8));
  append_code_pair(block, static_cast<std::uint8_t>(sum));
  return block;
}

}  // namespace velsim::clocks
