// The serial ZX30P transport: its own line through ports.ini (and a modem
// when asked), the shared link session over it. No member throws.
#include "outside/zx30ser/zx30ser.h"

#include <algorithm>
#include <climits>
#include <string>

#include "outside/zx30ser/link_session.h"
#include "outside/zxser/dial.h"
#include "platform/c_exports.h"
#include "platform/com_ports.h"

using velmora::platform::guarded;

namespace {

constexpr std::int32_t kHighestPort = 255;
// Used when the caller passes 0 or less seconds.
constexpr std::int32_t kDefaultDialWaitSeconds = 20;

// Turns seconds into milliseconds, clamping first so the product fits an int: 30 gives 30,000, and
// 3,000,000 is cut to INT_MAX / 1000 = 2,147,483, giving 2,147,483,000.
int dialWaitMs(std::int32_t seconds) {
  if (seconds <= 0) seconds = kDefaultDialWaitSeconds;
  return std::min(seconds, INT_MAX / 1000) * 1000;
}

}  // namespace

// The session owns the link once it is adopted; throughModem records whether DTR must be lowered
// on close.
struct Czx30ser::Impl {
  velmora::zx30::LinkSession session;
  bool throughModem = false;

  std::int32_t open(std::int32_t port, bool useModem, const std::string& telephone, std::int32_t dialWaitSeconds) {
    // Both checks come before close(), so a refused port or number leaves the current line open.
    if (port < 1 || port > kHighestPort) return ZX30SER_FAILED;
    if (useModem && !velmora::zxser::validTelephone(telephone)) return ZX30SER_FAILED;
    close();
    velmora::platform::serial::LineSettings settings;
    settings.baud = kBaud;
    auto opened = velmora::link::openSerialLink(velmora::platform::comDevicePath(port), settings);
    if (!opened.link) return ZX30SER_FAILED;
    // A failed dial lowers DTR on the half-opened link before returning, and that link is never
    // adopted.
    if (useModem && !velmora::zxser::dial(*opened.link, telephone, dialWaitMs(dialWaitSeconds))) {
      opened.link->setModemOutput(velmora::link::ModemOutput::Dtr, false);
      return ZX30SER_FAILED;
    }
    // throughModem is set only once the session holds the line, so close() lowers DTR only on a
    // line that was dialled.
    session.adopt(std::move(opened.link));
    throughModem = useModem;
    return ZX30SER_OK;
  }

  void close() {
    // DTR is lowered while the session still holds the link, before session.close().
    if (session.isOpen() && throughModem) session.link()->setModemOutput(velmora::link::ModemOutput::Dtr, false);
    session.close();
    throughModem = false;
  }
};

Czx30ser::Czx30ser() : impl_(std::make_unique<Impl>()) {}

Czx30ser::~Czx30ser() {
  // The destructor closes through guarded too, so nothing leaves it.
  guarded(
      [this] {
        impl_->close();
        return 0;
      },
      0);
}

std::int32_t Czx30ser::A25DeviceKindSet(std::int32_t kind) {
  return impl_->session.setKind(kind) ? ZX30SER_OK : ZX30SER_FAILED;
}

std::int32_t Czx30ser::A25OpenComm(std::int32_t port, std::int32_t useModem, const char* telephone,
                                   std::int32_t dialWaitSeconds) {
  // A nonzero useModem counts as true; each call is wrapped by guarded, whose second argument is
  // given as ZX30SER_FAILED.
  return guarded(
      [&] { return impl_->open(port, useModem != 0, velmora::platform::textOf(telephone), dialWaitSeconds); },
      ZX30SER_FAILED);
}

std::int32_t Czx30ser::A25CloseComm() {
  // Closing answers ZX30SER_OK whether or not a line was open.
  return guarded(
      [this] {
        impl_->close();
        return ZX30SER_OK;
      },
      ZX30SER_OK);
}

std::int32_t Czx30ser::A25SendCommand(std::uint8_t machine, std::uint8_t command, std::uint32_t param,
                                      std::uint16_t* status, std::uint32_t* value, std::uint32_t timeoutMs) {
  return guarded([&] { return impl_->session.sendCommand(machine, command, param, status, value, timeoutMs); },
                 ZX30SER_FAILED);
}

std::int32_t Czx30ser::A25ReadData(std::uint8_t* buf, std::uint32_t length, std::uint8_t machine,
                                   std::uint8_t command, std::uint32_t param, std::uint16_t* status,
                                   std::uint32_t* value, std::uint32_t timeoutMs, std::int32_t blockSize) {
  return guarded(
      [&] {
        return impl_->session.readData(buf, length, machine, command, param, status, value, timeoutMs, blockSize);
      },
      ZX30SER_FAILED);
}

std::int32_t Czx30ser::A25WriteData(const std::uint8_t* buf, std::uint32_t length, std::uint8_t machine,
                                    std::uint8_t command, std::uint32_t param, std::uint16_t* status,
                                    std::uint32_t* value, std::uint32_t timeoutMs, std::int32_t blockSize) {
  return guarded(
      [&] {
        return impl_->session.writeData(buf, length, machine, command, param, status, value, timeoutMs, blockSize);
      },
      ZX30SER_FAILED);
}

std::int32_t Czx30ser::A25DevicePowerON() {
  return guarded([this] { return impl_->session.powerOn(); }, ZX30SER_FAILED);
}

std::int32_t Czx30ser::A25ReadDataOnline(std::uint8_t machine, std::uint8_t* buf, std::uint16_t length,
                                         std::uint32_t timeoutMs) {
  // The exported on-line read has no status or value, so the session gets null for both.
  return guarded([&] { return impl_->session.readOnline(machine, buf, length, nullptr, nullptr, timeoutMs); },
                 ZX30SER_FAILED);
}

bool Czx30ser::isOpen() const { return impl_->session.isOpen(); }
std::int32_t Czx30ser::deviceKind() const { return impl_->session.kind(); }
std::int32_t Czx30ser::blockSize() const { return impl_->session.blockSize(); }
