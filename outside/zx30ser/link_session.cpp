/*
 * Maps each transport call onto a zxnet call function over one owned link. adopt installs a link
 * and builds a PacketLine over it, the session's packet buffer and its push queue; close drops the
 * line, the link and any queued pushes. Every call builds a zxnet Command whose option byte is the
 * low byte of the caller's value. A zero time-out gives a null line, and waits are capped at
 * INT_MAX ms.
 */
#include "outside/zx30ser/link_session.h"

#include <algorithm>
#include <climits>

#include "zxnet/calls.h"

namespace velmora::zx30 {

namespace zx = velmora::zxnet;

namespace {

// A time-out the clock can wait (the longest ones are cut to INT_MAX ms).
int waitOf(std::uint32_t timeoutMs) { return static_cast<int>(std::min<std::uint32_t>(timeoutMs, INT_MAX)); }

zx::Command commandOf(std::uint8_t machine, std::uint8_t code, std::uint32_t param, const std::uint32_t* value) {
  // Only the low 8 bits of value are kept: 0x14A gives option 0x4A, and a null value gives 0.
  return {machine, code, param, static_cast<std::uint8_t>(value != nullptr ? *value : 0)};
}

}  // namespace

bool LinkSession::setKind(std::int32_t kind) {
  if (kind < kFirstKind || kind > kLastKind) return false;
  kind_ = kind;
  // Kind 1 gets 256-byte blocks; kinds 2 and 3 get 1,000.
  blockSize_ = kind == 1 ? kSmallBlock : kLargeBlock;
  return true;
}

void LinkSession::adopt(std::unique_ptr<velmora::link::Link> link) {
  // Closing first destroys the old line before the old link it refers to is replaced.
  close();
  link_ = std::move(link);
  // The line holds references to the link, buffer_ and pushes_. Here it is built over the new link
  // once that link is in place.
  line_ = std::make_unique<zx::PacketLine>(*link_, buffer_, &pushes_);
}

void LinkSession::close() {
  // The line is reset before the link because it refers to the link.
  line_.reset();
  link_.reset();
  pushes_ = zx::PushQueue{};
}

zx::PacketLine* LinkSession::lineFor(std::uint32_t timeoutMs) { return timeoutMs > 0 ? line_.get() : nullptr; }

std::int32_t LinkSession::sendCommand(std::uint8_t machine, std::uint8_t code, std::uint32_t param,
                                      std::uint16_t* status, std::uint32_t* value, std::uint32_t timeoutMs) {
  return zx::callSendCommand(lineFor(timeoutMs), commandOf(machine, code, param, value), status, value,
                             waitOf(timeoutMs));
}

std::int32_t LinkSession::readData(std::uint8_t* buf, std::uint32_t length, std::uint8_t machine, std::uint8_t code,
                                   std::uint32_t param, std::uint16_t* status, std::uint32_t* value,
                                   std::uint32_t timeoutMs, std::int32_t blockSize) {
  // The caller's blockSize is passed on here, not blockSize_.
  const zx::AreaCall call{length, commandOf(machine, code, param, value), status, value, blockSize};
  return zx::callReadData(lineFor(timeoutMs), buf, call, waitOf(timeoutMs));
}

std::int32_t LinkSession::writeData(const std::uint8_t* buf, std::uint32_t length, std::uint8_t machine,
                                    std::uint8_t code, std::uint32_t param, std::uint16_t* status,
                                    std::uint32_t* value, std::uint32_t timeoutMs, std::int32_t blockSize) {
  const zx::AreaCall call{length, commandOf(machine, code, param, value), status, value, blockSize};
  return zx::callWriteData(lineFor(timeoutMs), buf, call, waitOf(timeoutMs));
}

std::int32_t LinkSession::powerOn() { return zx::callWakeUp(line_.get()); }

std::int32_t LinkSession::readOnline(std::uint8_t machine, std::uint8_t* buf, std::uint32_t length,
                                     std::uint16_t* status, std::uint32_t* value, std::uint32_t timeoutMs) {
  return zx::callReadPushed(lineFor(timeoutMs), machine, buf, length, status, value, waitOf(timeoutMs));
}

}  // namespace velmora::zx30
