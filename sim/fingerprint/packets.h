// Packets as the terminal reads them, and the replies it writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/core/bytes.h"

namespace velsim::fingerprint {

// One packet from the host, decoded. A wake-up packet has wake_up set and
// the other fields zero.
struct Packet {
  bool wake_up = false;
  std::uint8_t machine = 0;
  std::uint8_t command = 0;
  std::uint32_t param = 0;
  std::uint16_t block = 0;   // 0xFFFF in a plain command
  std::uint16_t length = 0;  // data written, or asked for
  Bytes data;                // the data of a data packet
  std::uint8_t option = 0;   // byte 12: a call's extra low byte (0 when unused)
  friend bool operator==(const Packet&, const Packet&) = default;
};

// The host's bytes in chunks of any size, cut into packets. Bytes that start
// no packet are skipped one by one (counted). Which commands carry data is
// known from the command code, by the family's predicate.
class PacketParser {
 public:
  using CarriesData = bool (*)(std::uint8_t command);
  // The ZX47V command set unless told.
  explicit PacketParser(CarriesData carries_data = nullptr);

  // Every packet the bytes so far completed, in order.
  std::vector<Packet> feed(ByteView bytes);
  std::size_t skipped() const { return skipped_; }
  // Bytes held for an incomplete packet.
  std::size_t pending() const { return buffer_.size(); }

 private:
  CarriesData carries_data_;
  Bytes buffer_;
  std::size_t skipped_ = 0;
};

// The host's side of the packets, for tests and fill tools.
Bytes command_packet(std::uint8_t machine, std::uint8_t command, std::uint32_t param, std::uint16_t block = 0xFFFF,
                     std::uint16_t length = 0, std::uint8_t option = 0);
// Command packet, 55 AA, data, two zero trailing bytes.
Bytes data_packet(std::uint8_t machine, std::uint8_t command, std::uint32_t param, std::uint16_t block, ByteView data,
                  std::uint8_t option = 0);

// A reply without data: AA 55 machine ack value(4) 00 00.
Bytes reply(std::uint8_t machine, std::uint8_t ack, std::uint32_t value);
// An accepted reply with data: the reply, 55 AA, the data, the 16-bit sum of
// the data (low byte first).
Bytes data_reply(std::uint8_t machine, std::uint32_t value, ByteView data);

// What a reply says, for tests: false when it is shorter than 10 bytes or
// its marks are wrong.
struct Reply {
  std::uint8_t machine = 0;
  std::uint8_t ack = 0;
  std::uint32_t value = 0;
  Bytes data;
};
bool parse_reply(ByteView bytes, std::size_t data_length, Reply& out);

std::uint32_t le32(ByteView bytes, std::size_t at);
std::uint16_t le16(ByteView bytes, std::size_t at);
void put_le32(Bytes& to, std::size_t at, std::uint32_t value);
void put_le16(Bytes& to, std::size_t at, std::uint16_t value);

// "machine 1 cmd 0x91 param 0x00010005 block 65535 length 0 data 0"
std::string describe(const Packet& packet);

}  // namespace velsim::fingerprint
