#include "zxnet/packets.h"

#include <algorithm>

namespace velmora::zxnet {

namespace {

constexpr std::uint8_t kCommandMark0 = 0x55;
constexpr std::uint8_t kCommandMark1 = 0xAA;
constexpr std::uint8_t kReplyMark0 = 0xAA;
constexpr std::uint8_t kReplyMark1 = 0x55;
constexpr std::uint8_t kAccepted = 1;

void putLe16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

void putLe32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t le32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

}  // namespace

void PacketLine::putHeader(const Command& command, std::uint16_t blockIndex, std::uint16_t length) {
  std::uint8_t* p = buffer_.data();
  p[0] = kCommandMark0;
  p[1] = kCommandMark1;
  p[2] = command.machine;
  p[3] = command.code;
  putLe32(p + 4, command.param);
  putLe16(p + 8, blockIndex);
  putLe16(p + 10, length);
  putLe16(p + 12, 0);
}

bool PacketLine::send(std::size_t length) {
  link_.purgeInput();
  return link_.write(std::span<const std::uint8_t>(buffer_.data(), length));
}

bool PacketLine::sendCommand(const Command& command, std::uint16_t blockIndex, std::uint16_t length) {
  putHeader(command, blockIndex, length);
  return send(kCommandPacketSize);
}

bool PacketLine::sendData(const Command& command, std::uint16_t blockIndex, std::span<const std::uint8_t> data) {
  if (data.size() > kMaxWriteBlock) return false;
  putHeader(command, blockIndex, static_cast<std::uint16_t>(data.size()));
  buffer_[kCommandPacketSize] = kCommandMark0;
  buffer_[kCommandPacketSize + 1] = kCommandMark1;
  std::copy(data.begin(), data.end(), buffer_.begin() + kCommandPacketSize + 2);
  return send(data.size() + kDataPacketFraming);
}

bool PacketLine::sendWakeUp() {
  std::copy(kWakeUpPacket.begin(), kWakeUpPacket.end(), buffer_.begin());
  return send(kWakeUpPacket.size());
}

bool replyComplete(std::span<const std::uint8_t> received, std::size_t n) {
  const std::size_t got = received.size();
  if (got >= (n == 0 ? kReplyHeaderSize : kReplyDataOffset + n)) return true;
  if (got < kReplyHeaderSize) return false;
  const bool recognised = received[0] == kReplyMark0 && received[1] == kReplyMark1;
  return !recognised || received[3] != kAccepted;
}

std::optional<Reply> decodeReply(std::span<const std::uint8_t> received, std::span<std::uint8_t> data) {
  const std::size_t n = data.size();
  if (!replyComplete(received, n)) return std::nullopt;
  if (received[0] != kReplyMark0 || received[1] != kReplyMark1) return std::nullopt;
  Reply reply{received[3] == kAccepted, le32(received.data() + 4)};
  if (n > 0 && reply.accepted) {
    if (received[10] != kCommandMark0 || received[11] != kCommandMark1) return std::nullopt;
    std::copy_n(received.begin() + kReplyDataOffset, n, data.begin());
  }
  return reply;
}

std::optional<Reply> PacketLine::receive(std::span<std::uint8_t> data, int waitMs) {
  if (data.size() > kMaxReadBlock) return std::nullopt;
  buffer_.fill(0);
  const velmora::platform::Deadline deadline(waitMs);
  std::size_t got = 0;
  while (!replyComplete(std::span(buffer_.data(), got), data.size())) {
    velmora::link::ReadResult r = link_.read(buffer_.size() - got, deadline);
    if (r.status == velmora::link::ReadStatus::Closed || r.status == velmora::link::ReadStatus::Failed) {
      peerGone_ = true;
      return std::nullopt;
    }
    if (r.status != velmora::link::ReadStatus::Data) return std::nullopt;
    const std::size_t take = std::min(r.bytes.size(), buffer_.size() - got);
    std::copy_n(r.bytes.begin(), take, buffer_.begin() + static_cast<std::ptrdiff_t>(got));
    got += take;
  }
  return decodeReply(std::span(buffer_.data(), got), data);
}

}  // namespace velmora::zxnet
