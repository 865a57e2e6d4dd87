#include "zxnet/packets.h"

#include <algorithm>

namespace velmora::zxnet {

namespace {

constexpr std::uint8_t kCommandMark0 = 0x55;
constexpr std::uint8_t kCommandMark1 = 0xAA;
constexpr std::uint8_t kReplyMark0 = 0xAA;
constexpr std::uint8_t kReplyMark1 = 0x55;
constexpr std::uint8_t kAccepted = 1;
// Largest read taken from the link at once in push mode.
constexpr std::size_t kReadChunk = 4096;
constexpr std::size_t kTrailingBytes = 2;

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
  p[12] = command.option;
  p[13] = 0;
}

bool PacketLine::send(std::size_t length) {
  if (pushes_ != nullptr) {
    takeWaiting();
  } else {
    link_.purgeInput();
  }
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
  if (pushes_ != nullptr) {
    // Replies never pass through the buffer in push mode: clear what an
    // earlier, longer packet left there.
    const auto trailing = buffer_.begin() + static_cast<std::ptrdiff_t>(kCommandPacketSize + 2 + data.size());
    std::fill_n(trailing, kTrailingBytes, std::uint8_t{0});
  }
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
  if (pushes_ != nullptr) return receivePushMode(data, waitMs);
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

std::optional<PushedRecord> PushQueue::take(std::uint8_t machine) {
  const auto found =
      std::find_if(records_.begin(), records_.end(), [&](const PushedRecord& r) { return r.machine == machine; });
  if (found == records_.end()) return std::nullopt;
  PushedRecord record = *found;
  records_.erase(found);
  return record;
}

PacketLine::Front PacketLine::cutFront(const std::size_t* replyData) {
  auto& p = pending_;
  const auto drop = [&](std::size_t n) {
    n = std::min(n, p.size());
    p.erase(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(n));
    staleBytes_ -= std::min(n, staleBytes_);
    return Front::Skipped;
  };
  if (trailingDue_ > 0) {
    if (p.empty()) return Front::NeedMore;
    const std::size_t n = std::min(trailingDue_, p.size());
    trailingDue_ -= n;
    return drop(n);
  }
  if (p.empty()) return Front::NeedMore;
  if (p[0] != kReplyMark0 || (p.size() > 1 && p[1] != kReplyMark1)) {
    // Noise: on to the next reply mark (or a last byte that may begin one).
    std::size_t next = 1;
    while (next < p.size() && !(p[next] == kReplyMark0 && (next + 1 == p.size() || p[next + 1] == kReplyMark1))) {
      ++next;
    }
    return drop(next);
  }
  if (p.size() < 4) return Front::NeedMore;
  if (p[3] == kPushedAck) {
    // A frame whose fixed bytes or sum are wrong was no pushed record: look
    // for a frame further on.
    if (p.size() >= kReplyHeaderSize && (p[8] != 0 || p[9] != 0)) return drop(1);
    if (p.size() >= kReplyDataOffset && (p[10] != kCommandMark0 || p[11] != kCommandMark1)) return drop(1);
    if (p.size() < kPushedFrameSize) return Front::NeedMore;
    PushedRecord pushed;
    pushed.machine = p[2];
    pushed.value = le32(p.data() + 4);
    std::copy_n(p.begin() + kReplyDataOffset, kPushedRecordSize, pushed.record.begin());
    std::uint16_t sum = 0;
    for (const std::uint8_t b : pushed.record) sum = static_cast<std::uint16_t>(sum + b);
    const std::size_t at = kReplyDataOffset + kPushedRecordSize;
    if (p[at] != static_cast<std::uint8_t>(sum) || p[at + 1] != static_cast<std::uint8_t>(sum >> 8)) return drop(1);
    pushes_->add(pushed);
    lastPushedMachine_ = pushed.machine;
    drop(kPushedFrameSize);
    return Front::Pushed;
  }
  // The rest of a reply to an earlier packet: its mark goes, and what
  // follows is skipped as noise up to the next frame.
  if (replyData != nullptr && staleBytes_ > 0) return drop(1);
  if (p.size() < kReplyHeaderSize) return Front::NeedMore;
  // A reply nobody waits for: its header goes, and any data after it is
  // skipped as noise.
  if (replyData == nullptr) return drop(kReplyHeaderSize);
  return replyComplete(p, *replyData) ? Front::Reply : Front::NeedMore;
}

bool PacketLine::readMore(const velmora::platform::Deadline& deadline) {
  velmora::link::ReadResult r = link_.read(kReadChunk, deadline);
  if (r.status == velmora::link::ReadStatus::Closed || r.status == velmora::link::ReadStatus::Failed) {
    peerGone_ = true;
    return false;
  }
  if (r.status != velmora::link::ReadStatus::Data) return false;
  pending_.insert(pending_.end(), r.bytes.begin(), r.bytes.end());
  return true;
}

void PacketLine::takeWaiting() {
  // Only what waits now, so that a terminal that keeps sending cannot hold
  // the packet back; a link that cannot tell is read until it has nothing.
  const velmora::platform::Deadline now(0);
  const int waiting = link_.queued();
  std::size_t read = 0;
  do {
    const std::size_t before = pending_.size();
    if (!readMore(now)) break;
    read += pending_.size() - before;
    while (cutFront(nullptr) != Front::NeedMore) {
    }
  } while (waiting < 0 || read < static_cast<std::size_t>(waiting));
  // What is left is the start of one frame still arriving: a pushed record
  // is completed later, a reply will be dropped.
  staleBytes_ = pending_.size();
}

bool PacketLine::readBefore(const velmora::platform::Deadline& deadline, bool& lastRead) {
  if (lastRead) return false;
  // A read after the deadline takes what already waits, and is the last.
  lastRead = deadline.passed();
  return readMore(deadline);
}

std::optional<Reply> PacketLine::receivePushMode(std::span<std::uint8_t> data, int waitMs) {
  const velmora::platform::Deadline deadline(waitMs);
  const std::size_t n = data.size();
  bool lastRead = false;
  for (;;) {
    const Front front = cutFront(&n);
    if (front == Front::Reply) {
      const bool withData = n > 0 && pending_[3] == kAccepted;
      const std::size_t length = withData ? kReplyDataOffset + n : kReplyHeaderSize;
      auto reply = decodeReply(std::span(pending_.data(), length), data);
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(length));
      if (withData) trailingDue_ = kTrailingBytes;
      return reply;
    }
    if (front == Front::NeedMore && !readBefore(deadline, lastRead)) return std::nullopt;
  }
}

std::optional<PushedRecord> PacketLine::receivePushed(std::uint8_t machine, int waitMs) {
  if (pushes_ == nullptr) return std::nullopt;
  if (auto pushed = pushes_->take(machine)) return pushed;
  const velmora::platform::Deadline deadline(waitMs);
  bool lastRead = false;
  for (;;) {
    const Front front = cutFront(nullptr);
    // None of `machine` was queued before: the first one is the one just cut.
    if (front == Front::Pushed && lastPushedMachine_ == machine) return pushes_->take(machine);
    if (front == Front::NeedMore && !readBefore(deadline, lastRead)) return std::nullopt;
  }
}

}  // namespace velmora::zxnet
