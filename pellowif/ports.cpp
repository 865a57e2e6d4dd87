/*
 * Opens serial and TCP links into slots of the library's slot table, closes them, and changes
 * serial line settings. openSerial uses the slot at the port number, and openSocket uses the
 * lowest free socket slot. Both then clear the slot, move the link in, make the slot current and
 * switch autoTranslate off. The line functions act only on serial slots and pass the slot handle
 * to serial_settings as the descriptor.
 */
#include "pellowif/ports.h"

#include <cerrno>

#include "pellowif/errors.h"
#include "pellowif/hooks.h"
#include "pellowif/library_state.h"
#include "pellowif/serial_settings.h"
#include "pellowif/slot_table.h"
#include "platform/com_ports.h"
#include "platform/icmp_echo.h"
#include "platform/tcp_socket.h"

namespace pellowif::ports {

namespace plat = velmora::platform;

int openSerial(int port, int baud) {
  PortSlot* slot = slotAt(port);
  // slotAt gives null for a port with no slot, so there is nowhere to record an error and only the
  // invalid handle is returned.
  if (slot == nullptr) return PW_INVALID_HANDLE;
  if (slot->isOpen()) {
    setError(*slot, PW_ERR_OPEN);
    return PW_INVALID_HANDLE;
  }
  plat::serial::LineSettings line;
  // An unsupported speed opens the link with baud 0, but the requested value is still handed to
  // serial_settings::apply once the link is open.
  line.baud = plat::serial::supportedBaud(baud) ? baud : 0;
  auto opened = velmora::link::openSerialLink(plat::comDevicePath(port), line);
  if (opened.link == nullptr) {
    setError(*slot, PW_ERR_OPEN);
    return PW_INVALID_HANDLE;
  }
  const int fd = opened.link->fd();
  serial_settings::apply(fd, baud, 8, PW_PARITY_MARK, 0);
  serial_settings::purgeBoth(fd);
  // This is read before clear and makeCurrent, because makeCurrent changes lib().current; a new
  // serial slot inherits cmdVerify only while slot 0 is current.
  const bool inheritVerify = lib().current == 0 ? lib().slots[0].cmdVerify : false;
  slot->clear();
  slot->link = std::move(opened.link);
  slot->portNumber = port;
  slot->baud = baud;
  slot->cmdVerify = inheritVerify;
  makeCurrent(*slot);
  lib().settings.autoTranslate = false;
  // A serial slot's handle is the descriptor itself; openSocket returns slot.handle() instead.
  return fd;
}

int openSocket(const char* address, int port) {
  const auto ip = plat::tcp::parseIPv4(address);
  // The range 1..65535 makes the later cast to a 16-bit port lossless.
  if (!ip || port <= 0 || port > 0xFFFF) {
    lib().settings.lastError = EINVAL;
    return 0;
  }
  const int timeoutMs = lib().settings.portTimeoutMs;
  static const std::uint8_t kPayload[] = {'T', 'e', 's', 't', ' ', 'N', 'e', 't'};
  // Only NoReply aborts; any other echo result goes on to the connect.
  if (plat::icmpEcho(*ip, kPayload, 64, timeoutMs) == plat::EchoResult::NoReply) {
    lib().settings.lastError = ETIMEDOUT;
    return 0;
  }
  const int index = freeSocketSlot();
  // No slot exists yet, so errors are recorded in settings.lastError rather than in a slot.
  if (index == 0) {
    lib().settings.lastError = EMFILE;
    return 0;
  }
  // errno is cleared so a stale value is never reported; if the connect sets none, ECONNREFUSED is
  // used.
  errno = 0;
  auto link = velmora::link::connectTcpLink(*ip, static_cast<std::uint16_t>(port), timeoutMs);
  if (link == nullptr) {
    lib().settings.lastError = errno != 0 ? errno : ECONNREFUSED;
    return 0;
  }
  PortSlot& slot = lib().slots[static_cast<std::size_t>(index)];
  slot.clear();
  slot.link = std::move(link);
  makeCurrent(slot);
  lib().settings.autoTranslate = false;
  return slot.handle();
}

void close(PortSlot& slot) {
  const int handle = slot.handle();
  // The target is read before the slot forgets it.
  const Notification target = slot.notifications[PW_EVENT_PORT_CLOSED];
  slot.clear();
  hooks::post(target, PW_EVENT_PORT_CLOSED, handle);
}

bool setLine(PortSlot& slot, int baud, int dataBits, int parity, int stopBits) {
  if (!slot.isSerial()) return false;
  if (!serial_settings::apply(slot.handle(), baud, dataBits, parity, stopBits)) return false;
  // A baud of 0 or below leaves the stored speed unchanged, matching markParity, which passes 0.
  if (baud > 0) slot.baud = baud;
  return true;
}

void markParity(PortSlot& slot) {
  if (slot.isSerial()) serial_settings::apply(slot.handle(), 0, -1, PW_PARITY_MARK, -1);
}

bool setBaud(PortSlot& slot, int baud) {
  // An open socket slot reports success without any change, and a closed slot reports false.
  if (!slot.isSerial()) return slot.isOpen();
  if (!serial_settings::apply(slot.handle(), baud, -1, -1, -1)) return false;
  slot.baud = baud;
  return true;
}

void purgeBoth(PortSlot& slot) {
  if (slot.isSerial()) serial_settings::purgeBoth(slot.handle());
}

}  // namespace pellowif::ports
