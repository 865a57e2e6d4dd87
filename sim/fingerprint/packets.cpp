/*
 * Encodes and decodes the packet layout between host and terminal. PacketParser buffers the host's
 * byte chunks and emits wake-ups and command packets, adding a data part for commands the family's
 * predicate names, and keeps any incomplete tail for the next feed. The builders write the same
 * layout for the host side and for replies, parse_reply reads a reply back for tests, and the
 * little-endian helpers serve all of them.
 */
#include "sim/fingerprint/packets.h"

#include <algorithm>
#include <cstdio>

#include "sim/fingerprint/wire.h"

namespace velsim::fingerprint {

std::uint32_t le32(ByteView bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
         std::uint32_t{bytes[at + 3]} << 24;
}

std::uint16_t le16(ByteView bytes, std::size_t at) {
  // Both bytes promote to int before shifting, so 34 12 reads as 0x1234.
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void put_le32(Bytes& to, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) to[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void put_le16(Bytes& to, std::size_t at, std::uint16_t value) {
  to[at] = static_cast<std::uint8_t>(value);
  to[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// A null predicate falls back to the wire's own command set.
PacketParser::PacketParser(CarriesData carries_data)
    : carries_data_(carries_data ? carries_data : &wire::carries_data) {}

std::vector<Packet> PacketParser::feed(ByteView bytes) {
  append(buffer_, bytes);
  std::vector<Packet> packets;
  std::size_t at = 0;
  // at counts bytes consumed; everything from it on stays buffered.
  const auto left = [&] { return buffer_.size() - at; };
  while (left() > 0) {
    const ByteView rest(buffer_.data() + at, left());
    if (rest[0] == wire::kWakeUp[0]) {
      // A partial match at the buffer's end waits for more bytes, while a mismatch in what is
      // present drops only the first byte, so a real packet starting right after it is still
      // found.
      const auto compared = std::min(rest.size(), wire::kWakeUp.size());
      if (!std::equal(rest.begin(), rest.begin() + compared, wire::kWakeUp.begin())) {
        ++skipped_;
        ++at;
        continue;
      }
      if (compared < wire::kWakeUp.size()) break;
      Packet wake;
      wake.wake_up = true;
      packets.push_back(wake);
      at += wire::kWakeUp.size();
      continue;
    }
    // With only one byte buffered, a first mark alone is enough to wait for the rest.
    if (rest[0] != wire::kPacketMark0 || (rest.size() > 1 && rest[1] != wire::kPacketMark1)) {
      ++skipped_;
      ++at;
      continue;
    }
    if (rest.size() < wire::kCommandPacketSize) break;
    Packet packet;
    packet.machine = rest[2];
    packet.command = rest[3];
    packet.param = le32(rest, 4);
    packet.block = le16(rest, 8);
    packet.length = le16(rest, 10);
    packet.option = rest[12];
    std::size_t size = wire::kCommandPacketSize;
    // A data part follows only for a data-carrying command whose block is not the plain value; a
    // plain command with the same code stays header-sized.
    if (carries_data_(packet.command) && packet.block != wire::kPlainBlock) {
      size += packet.length + wire::kDataFraming;
      if (rest.size() < size) break;
      const auto data = rest.subspan(wire::kCommandPacketSize);
      // Only the data part's two marks are checked; the bytes after the data are consumed through
      // the kDataFraming count but never read.
      if (data[0] != wire::kPacketMark0 || data[1] != wire::kPacketMark1) {
        // No data mark: not a packet after all.
        ++skipped_;
        ++at;
        continue;
      }
      packet.data.assign(data.begin() + 2, data.begin() + 2 + packet.length);
    }
    packets.push_back(std::move(packet));
    at += size;
  }
  // Dropping just the consumed prefix keeps a partial packet or wake-up for the next feed, which
  // pending() reports.
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(at));
  return packets;
}

Bytes command_packet(std::uint8_t machine, std::uint8_t command, std::uint32_t param, std::uint16_t block,
                     std::uint16_t length, std::uint8_t option) {
  // Zero-filled, so any header byte past the option stays zero.
  Bytes packet(wire::kCommandPacketSize, 0);
  packet[0] = wire::kPacketMark0;
  packet[1] = wire::kPacketMark1;
  packet[2] = machine;
  packet[3] = command;
  put_le32(packet, 4, param);
  put_le16(packet, 8, block);
  put_le16(packet, 10, length);
  packet[12] = option;
  return packet;
}

Bytes data_packet(std::uint8_t machine, std::uint8_t command, std::uint32_t param, std::uint16_t block, ByteView data,
                  std::uint8_t option) {
  auto packet = command_packet(machine, command, param, block, static_cast<std::uint16_t>(data.size()), option);
  packet.push_back(wire::kPacketMark0);
  packet.push_back(wire::kPacketMark1);
  append(packet, data);
  // The two trailing bytes are always zero here, unlike the checksum a data reply ends with.
  packet.push_back(0);
  packet.push_back(0);
  return packet;
}

Bytes reply(std::uint8_t machine, std::uint8_t ack, std::uint32_t value) {
  Bytes bytes(wire::kReplySize, 0);
  bytes[0] = wire::kReplyMark0;
  bytes[1] = wire::kReplyMark1;
  bytes[2] = machine;
  bytes[3] = ack;
  put_le32(bytes, 4, value);
  return bytes;
}

Bytes data_reply(std::uint8_t machine, std::uint32_t value, ByteView data) {
  auto bytes = reply(machine, wire::kAccepted, value);
  bytes.push_back(wire::kPacketMark0);
  bytes.push_back(wire::kPacketMark1);
  append(bytes, data);
  std::uint16_t sum = 0;
  // The sum wraps at 16 bits: data FF FF 03 sums to 0x0201 and ends 01 02.
  for (const auto b : data) sum = static_cast<std::uint16_t>(sum + b);
  bytes.push_back(static_cast<std::uint8_t>(sum));
  bytes.push_back(static_cast<std::uint8_t>(sum >> 8));
  return bytes;
}

bool parse_reply(ByteView bytes, std::size_t data_length, Reply& out) {
  if (bytes.size() < wire::kReplySize || bytes[0] != wire::kReplyMark0 || bytes[1] != wire::kReplyMark1) {
    return false;
  }
  out.machine = bytes[2];
  out.ack = bytes[3];
  out.value = le32(bytes, 4);
  out.data.clear();
  // Data is expected only on an accepted reply when a length is asked for; marks and data sit at
  // fixed offsets 10 and 12, and the checksum is not checked. A failure here leaves machine, ack
  // and value already written and data empty.
  if (data_length > 0 && out.ack == wire::kAccepted) {
    if (bytes.size() < wire::kReplySize + 2 + data_length || bytes[10] != wire::kPacketMark0 ||
        bytes[11] != wire::kPacketMark1) {
      return false;
    }
    out.data.assign(bytes.begin() + 12, bytes.begin() + 12 + static_cast<std::ptrdiff_t>(data_length));
  }
  return true;
}

std::string describe(const Packet& packet) {
  if (packet.wake_up) return "wake-up";
  char text[160];
  std::snprintf(text, sizeof text, "machine %u cmd 0x%02X param 0x%08X block %u length %u data %zu",
                unsigned{packet.machine}, unsigned{packet.command}, packet.param, unsigned{packet.block},
                unsigned{packet.length}, packet.data.size());
  std::string described = text;
  // The option shows only when nonzero.
  if (packet.option != 0) described += " option " + std::to_string(packet.option);
  return described;
}

}  // namespace velsim::fingerprint
