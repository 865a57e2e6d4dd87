// The network ZX30P transport: its own TCP connection, the shared link
// session over it. No member throws.
#include "outside/zx30net/zx30net.h"

#include <arpa/inet.h>

#include <string>

#include "outside/zx30ser/link_session.h"
#include "platform/c_exports.h"

using velmora::platform::guarded;

namespace {

// Ports above this fail, as do 0 and negatives, so the cast to uint16_t below cannot wrap.
constexpr std::int32_t kHighestPort = 65535;

}  // namespace

// The header only declares Impl, so the session type stays out of the public header.
struct Czx30net::Impl {
  velmora::zx30::LinkSession session;

  std::int32_t open(const char* address, std::int32_t port) {
    in_addr ip{};
    // Address and port are checked before the old connection is closed, so a bad argument leaves
    // an open connection in place.
    if (address == nullptr || ::inet_pton(AF_INET, address, &ip) != 1) return ZX30NET_FAILED;
    if (port < 1 || port > kHighestPort) return ZX30NET_FAILED;
    // From here on, a failed connect leaves the object closed rather than on its old link.
    // Reopening leaves the kind and block size unchanged.
    session.close();
    auto link = velmora::link::connectTcpLink(ip, static_cast<std::uint16_t>(port), kConnectWaitMs);
    if (!link) return ZX30NET_FAILED;
    // adopt installs the link with a fresh packet line and an empty push queue.
    session.adopt(std::move(link));
    return ZX30NET_OK;
  }
};

Czx30net::Czx30net() : impl_(std::make_unique<Impl>()) {}

Czx30net::~Czx30net() {
  // The link is closed through guarded, the same wrapper every entry point uses; its result is
  // ignored.
  guarded(
      [this] {
        impl_->session.close();
        return 0;
      },
      0);
}

std::int32_t Czx30net::SocketDeviceKindSet(std::int32_t kind) {
  // Not wrapped: setKind only compares and assigns. An out-of-range kind leaves the kind and block
  // size as they were.
  return impl_->session.setKind(kind) ? ZX30NET_OK : ZX30NET_FAILED;
}

std::int32_t Czx30net::SocketOpen(const char* address, std::int32_t port) {
  return guarded([&] { return impl_->open(address, port); }, ZX30NET_FAILED);
}

std::int32_t Czx30net::SocketClose() {
  return guarded(
      [this] {
        impl_->session.close();
        return ZX30NET_OK;
      },
      ZX30NET_OK);
}

std::int32_t Czx30net::SocketSendCommand(std::uint8_t machine, std::uint8_t command, std::uint32_t param,
                                         std::uint16_t* status, std::uint32_t* value, std::uint32_t timeoutMs) {
  // The session uses no line when the time-out is 0 or nothing is open. The option byte is the low
  // byte of value.
  return guarded([&] { return impl_->session.sendCommand(machine, command, param, status, value, timeoutMs); },
                 ZX30NET_FAILED);
}

std::int32_t Czx30net::SocketReadData(std::uint8_t* buf, std::uint32_t length, std::uint8_t machine,
                                      std::uint8_t command, std::uint32_t param, std::uint16_t* status,
                                      std::uint32_t* value, std::uint32_t timeoutMs, std::int32_t blockSize) {
  return guarded(
      [&] {
        // The caller's blockSize is used, not this object's; the tests pass blockSize().
        return impl_->session.readData(buf, length, machine, command, param, status, value, timeoutMs, blockSize);
      },
      ZX30NET_FAILED);
}

std::int32_t Czx30net::SocketWriteData(const std::uint8_t* buf, std::uint32_t length, std::uint8_t machine,
                                       std::uint8_t command, std::uint32_t param, std::uint16_t* status,
                                       std::uint32_t* value, std::uint32_t timeoutMs, std::int32_t blockSize) {
  return guarded(
      [&] {
        return impl_->session.writeData(buf, length, machine, command, param, status, value, timeoutMs, blockSize);
      },
      ZX30NET_FAILED);
}

std::int32_t Czx30net::SocketDevicePowerON() {
  // powerOn takes no time-out, so it uses the line whenever one is open.
  return guarded([this] { return impl_->session.powerOn(); }, ZX30NET_FAILED);
}

std::int32_t Czx30net::SocketReadDataOnline(std::uint8_t* buf, std::uint32_t length, std::uint8_t machine,
                                            std::uint16_t* status, std::uint32_t* value, std::uint32_t timeoutMs) {
  // The session takes machine before the buffer, unlike the public argument order.
  return guarded([&] { return impl_->session.readOnline(machine, buf, length, status, value, timeoutMs); },
                 ZX30NET_FAILED);
}

// These getters read straight from the session, so kind and block size persist across SocketOpen
// and SocketClose.
bool Czx30net::isOpen() const { return impl_->session.isOpen(); }
std::int32_t Czx30net::deviceKind() const { return impl_->session.kind(); }
std::int32_t Czx30net::blockSize() const { return impl_->session.blockSize(); }
