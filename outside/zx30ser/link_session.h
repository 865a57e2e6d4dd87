// What each ZX30P transport object keeps and does over its link, shared by
// the serial and the network stand-in: the link, its packet buffer and
// queue of pushed records, the DeviceKind and block size, and the calls
// over zxnet's exchanges with the option byte taken from the caller's value.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/link/link.h"
#include "zxnet/packets.h"

namespace velmora::zx30 {

inline constexpr std::int32_t kFirstKind = 1;
inline constexpr std::int32_t kLastKind = 3;
// Before any DeviceKind is set, the terminal is taken for kind 3.
inline constexpr std::int32_t kDefaultKind = 3;
inline constexpr std::int32_t kSmallBlock = 256;
inline constexpr std::int32_t kLargeBlock = 1000;

class LinkSession {
 public:
  // False (nothing changes) for a kind outside 1 to 3.
  bool setKind(std::int32_t kind);
  std::int32_t kind() const { return kind_; }
  std::int32_t blockSize() const { return blockSize_; }

  // Takes `link` as the session's open link, with an empty push queue.
  void adopt(std::unique_ptr<velmora::link::Link> link);
  // Forgets the link (closing it) and whatever it had queued.
  void close();
  bool isOpen() const { return link_ != nullptr; }
  velmora::link::Link* link() { return link_.get(); }

  // The calls; results 1 answered, 0 failed (see zxnet/calls.h). `value`
  // may be null: the option byte is then 0.
  std::int32_t sendCommand(std::uint8_t machine, std::uint8_t code, std::uint32_t param, std::uint16_t* status,
                           std::uint32_t* value, std::uint32_t timeoutMs);
  std::int32_t readData(std::uint8_t* buf, std::uint32_t length, std::uint8_t machine, std::uint8_t code,
                        std::uint32_t param, std::uint16_t* status, std::uint32_t* value, std::uint32_t timeoutMs,
                        std::int32_t blockSize);
  std::int32_t writeData(const std::uint8_t* buf, std::uint32_t length, std::uint8_t machine, std::uint8_t code,
                         std::uint32_t param, std::uint16_t* status, std::uint32_t* value, std::uint32_t timeoutMs,
                         std::int32_t blockSize);
  std::int32_t powerOn();
  std::int32_t readOnline(std::uint8_t machine, std::uint8_t* buf, std::uint32_t length, std::uint16_t* status,
                          std::uint32_t* value, std::uint32_t timeoutMs);

 private:
  // The line for a call that waits up to `timeoutMs`; null when no link is
  // open or the time-out is 0.
  velmora::zxnet::PacketLine* lineFor(std::uint32_t timeoutMs);

  std::int32_t kind_ = kDefaultKind;
  std::int32_t blockSize_ = kLargeBlock;
  std::unique_ptr<velmora::link::Link> link_;
  std::unique_ptr<velmora::zxnet::PacketLine> line_;
  velmora::zxnet::PushQueue pushes_;
  velmora::zxnet::PacketBuffer buffer_{};
};

}  // namespace velmora::zx30
