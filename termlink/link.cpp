#include "termlink/link.h"

#include "platform/clock.h"
#include "platform/serial_port.h"
#include "termlink/comm_log.h"
#include "termlink/lan_link.h"
#include "termlink/library_state.h"
#include "termlink/serial_link.h"
#include "termlink/wire_constants.h"

namespace termlink {

std::uint8_t Endpoint::wakeAddress() const {
  return lan ? wire::kLanAddress : static_cast<std::uint8_t>(machine);
}

bool openLink(const Endpoint& endpoint) {
  return endpoint.lan ? lan_link::open(endpoint.ip.c_str()) != 0 : serial_link::open(endpoint.port) != 0;
}

bool currentIsSerial() { return lib().serialHandle != 0 && lib().socket == 0; }

namespace {

// A command whose link was already closed (an old-type terminal after the
// handshake) reaches nothing.
bool noLink() { return lib().serialHandle == 0 && lib().socket == 0; }

}  // namespace

bool writeLink(std::span<const std::uint8_t> data) {
  if (noLink()) return false;
  return currentIsSerial() ? serial_link::write(lib().serialHandle, data)
                           : lan_link::write(lib().socket, data);
}

std::optional<Bytes> readLink(std::size_t capacity) {
  if (noLink()) return std::nullopt;
  return currentIsSerial() ? serial_link::readBounded(lib().serialHandle, capacity)
                           : lan_link::readBounded(lib().socket, capacity);
}

std::optional<Bytes> pollLink(std::size_t capacity, int timeoutMs) {
  if (noLink()) return std::nullopt;
  if (!currentIsSerial()) return lan_link::readOnce(lib().socket, capacity);
  const int handle = lib().serialHandle;
  namespace ps = velmora::platform::serial;
  if (!ps::waitReadable(handle, timeoutMs)) return Bytes {};
  if (ps::queued(handle) >= serial_link::kQueueDiscardAbove) {
    ps::purgeInput(handle);
    velmora::platform::sleepMs(20);
    return Bytes {};
  }
  return serial_link::readWithin(handle, capacity, 0);
}

void closeLink() {
  if (currentIsSerial()) serial_link::close(lib().serialHandle);
  else lan_link::close(lib().socket);
}

}  // namespace termlink
