// The fingerprint terminals' packets over a link: command and data packets
// out, replies in, all in one packet buffer that the caller owns. Shared by
// the network transport and the serial stand-in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/link/link.h"

namespace velmora::zxnet {

inline constexpr std::size_t kPacketBufferSize = 10005;
inline constexpr std::size_t kCommandPacketSize = 14;
// Command packet, data marker and two trailing bytes around the data.
inline constexpr std::size_t kDataPacketFraming = 18;
inline constexpr std::size_t kReplyHeaderSize = 10;
inline constexpr std::size_t kReplyDataOffset = 12;
inline constexpr std::uint32_t kMaxWriteBlock = kPacketBufferSize - kDataPacketFraming;  // 9,987
inline constexpr std::uint32_t kMaxReadBlock = kPacketBufferSize - kReplyDataOffset;     // 9,993
// Block index of a plain command; a data transfer's indices stay below it.
inline constexpr std::uint16_t kPlainCommandIndex = 0xFFFF;

inline constexpr std::array<std::uint8_t, kCommandPacketSize> kWakeUpPacket{
    0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x00, 0x00, 0xAA, 0xAA, 0xAA, 0xAA, 0x4F, 0x06};

using PacketBuffer = std::array<std::uint8_t, kPacketBufferSize>;

// What every packet of one call carries: machine number, command code and
// the 32-bit parameter.
struct Command {
  std::uint8_t machine = 0;
  std::uint8_t code = 0;
  std::uint32_t param = 0;
};

// A recognised reply: the terminal's acknowledgement and answer value.
struct Reply {
  bool accepted = false;
  std::uint32_t value = 0;
};

// Whether the `received` bytes of a reply are complete, when `n` data bytes
// were asked for: 10 bytes without data, 12 + n with data; a refusal or a
// reply with a wrong header is complete at 10 bytes, since no data follows.
bool replyComplete(std::span<const std::uint8_t> received, std::size_t n);

// The reply in the complete `received` bytes; an accepted reply's data.size()
// data bytes are copied to `data`. Nothing for a wrong header or a wrong data
// marker.
std::optional<Reply> decodeReply(std::span<const std::uint8_t> received, std::span<std::uint8_t> data);

// Packets over one link, built and received in `buffer`.
class PacketLine {
 public:
  PacketLine(velmora::link::Link& link, PacketBuffer& buffer) : link_(link), buffer_(buffer) {}

  // Every send first discards what waits unread on the link (the rest of an
  // earlier reply, a late copy of one), so that the next reply is the
  // answer to this packet. False unless the whole packet went out.
  bool sendCommand(const Command& command, std::uint16_t blockIndex, std::uint16_t length);
  // The data packet's two trailing bytes are whatever the buffer holds there.
  bool sendData(const Command& command, std::uint16_t blockIndex, std::span<const std::uint8_t> data);
  bool sendWakeUp();

  // Receives one reply within `waitMs` of the call. An accepted reply brings
  // data.size() data bytes, copied to `data`; a refused one, or one whose
  // header is wrong, is complete at its first ten bytes. Nothing on a time-out,
  // a closed or failing link, a wrong header or a wrong data marker.
  std::optional<Reply> receive(std::span<std::uint8_t> data, int waitMs);

  // True once a receive found the link closed by its peer or failing.
  bool peerGone() const { return peerGone_; }

 private:
  bool send(std::size_t length);
  void putHeader(const Command& command, std::uint16_t blockIndex, std::uint16_t length);

  velmora::link::Link& link_;
  PacketBuffer& buffer_;
  bool peerGone_ = false;
};

}  // namespace velmora::zxnet
