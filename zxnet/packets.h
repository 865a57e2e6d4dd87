// The fingerprint terminals' packets over a link: command and data packets
// out, replies in, all in one packet buffer that the caller owns. Shared by
// the network transport and the serial stand-ins (in push mode, the ZX30P
// ones).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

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

// What every packet of one call carries: machine number, command code, the
// 32-bit parameter and the option byte (byte 12 of the packet: 0 for the
// ZX47V terminals, the low byte of the call's value for the ZX30P ones).
struct Command {
  std::uint8_t machine = 0;
  std::uint8_t code = 0;
  std::uint32_t param = 0;
  std::uint8_t option = 0;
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

// A record a terminal sends unprompted while its on-line reporting is on:
// `AA 55 machine 02 value(4) 00 00 55 AA record(20) sum(2)`, the sum being
// the 16-bit sum of the record bytes; the value counts the terminal's pushes.
inline constexpr std::uint8_t kPushedAck = 2;
inline constexpr std::size_t kPushedRecordSize = 20;
inline constexpr std::size_t kPushedFrameSize = kReplyDataOffset + kPushedRecordSize + 2;  // 34

struct PushedRecord {
  std::uint8_t machine = 0;
  std::uint32_t value = 0;
  std::array<std::uint8_t, kPushedRecordSize> record{};
};

// Pushed records in arrival order, taken out per machine; it grows as far
// as records come and never drops one.
class PushQueue {
 public:
  void add(const PushedRecord& pushed) { records_.push_back(pushed); }
  // The oldest record of `machine`, removed from the queue.
  std::optional<PushedRecord> take(std::uint8_t machine);
  std::size_t size() const { return records_.size(); }

 private:
  std::deque<PushedRecord> records_;
};

// Packets over one link, built and received in `buffer`.
//
// With a push queue the line shares the link with records the terminal
// pushes at any time: nothing waiting is discarded unseen, pushed records
// are taken out of the byte stream into the queue wherever they come, and
// bytes that start no frame are skipped up to the next reply mark.
class PacketLine {
 public:
  PacketLine(velmora::link::Link& link, PacketBuffer& buffer, PushQueue* pushes = nullptr)
      : link_(link), buffer_(buffer), pushes_(pushes) {}

  // Every send first discards what waits unread on the link (the rest of an
  // earlier reply, a late copy of one), so that the next reply is the
  // answer to this packet; with a push queue, the pushed records among those
  // bytes are queued first, a pushed record still arriving is completed
  // later and a reply still arriving is dropped. False unless the whole
  // packet went out.
  bool sendCommand(const Command& command, std::uint16_t blockIndex, std::uint16_t length);
  // The data packet's two trailing bytes are whatever the buffer holds there
  // (zero in push mode).
  bool sendData(const Command& command, std::uint16_t blockIndex, std::span<const std::uint8_t> data);
  bool sendWakeUp();

  // Receives one reply within `waitMs` of the call (in push mode, a terminal
  // that keeps sending does not stretch the wait). An accepted reply brings
  // data.size() data bytes, copied to `data`; a refused one, or one whose
  // header is wrong, is complete at its first ten bytes. Nothing on a time-out,
  // a closed or failing link, a wrong header or a wrong data marker.
  // With a push queue, pushed records coming before or among the reply's
  // bytes are queued and the wait goes on; an accepted reply with data is
  // followed by two trailing bytes, which are consumed with it.
  std::optional<Reply> receive(std::span<std::uint8_t> data, int waitMs);

  // With a push queue: the oldest queued record of `machine`, else the first
  // one of it arriving within `waitMs` (other machines' records are queued,
  // replies arriving meanwhile dropped). Nothing without a queue.
  std::optional<PushedRecord> receivePushed(std::uint8_t machine, int waitMs);

  // True once a receive found the link closed by its peer or failing.
  bool peerGone() const { return peerGone_; }

 private:
  // What the bytes at the front of `pending_` are.
  enum class Front { NeedMore, Pushed, Reply, Skipped };

  bool send(std::size_t length);
  void putHeader(const Command& command, std::uint16_t blockIndex, std::uint16_t length);
  // Push mode: queues or drops the frame at the front of `pending_`. A reply
  // is left there when `replyData` is set (its data length), else dropped.
  Front cutFront(const std::size_t* replyData);
  // Push mode: moves what the link holds into `pending_`; false when the
  // deadline passed with nothing or the link is gone.
  bool readMore(const velmora::platform::Deadline& deadline);
  // Push mode: what waits on the link now, its pushed records queued.
  void takeWaiting();
  // Push mode: readMore() until the deadline, then once more for what
  // already waits; false once nothing more may be read.
  bool readBefore(const velmora::platform::Deadline& deadline, bool& lastRead);
  std::optional<Reply> receivePushMode(std::span<std::uint8_t> data, int waitMs);

  velmora::link::Link& link_;
  PacketBuffer& buffer_;
  PushQueue* pushes_;
  std::vector<std::uint8_t> pending_;
  // Trailing bytes of the last data reply not yet seen.
  std::size_t trailingDue_ = 0;
  // Leading bytes of `pending_` that were there before the last packet went
  // out: a reply starting among them answers an earlier packet.
  std::size_t staleBytes_ = 0;
  // Machine number of the record the stream reader queued last.
  std::uint8_t lastPushedMachine_ = 0;
  bool peerGone_ = false;
};

}  // namespace velmora::zxnet
