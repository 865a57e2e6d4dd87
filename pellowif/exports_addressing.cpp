// Exports that address one clock on a line.
#include "pellowif/addressing.h"
#include "pellowif/export.h"
#include "pellowif/library_state.h"
#include "pellowif/out_text.h"

using namespace pellowif;

// Lookup goes through onLine, so the clock is addressed on the handle's slot, which is made
// current. The result is 0 when the handle names no open slot.
PW_EXPORT BOOL CallClock(int handle, int id) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) { return addressing::callClock(slot, id); });
}

PW_EXPORT BOOL UnCallClock(int handle) {
  return onLine(handle, BOOL{0}, [](PortSlot& slot) { return addressing::unCallClock(slot); });
}

PW_EXPORT BOOL TestCallClock(int handle, int id, int ms) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) { return addressing::testCallClock(slot, id, ms); });
}

// This export takes a port number rather than a handle, so it skips onLine's slot lookup. It gives
// 0 when an exception escapes.
PW_EXPORT int ConnectClock(int port, int baud, int id) {
  return guarded([=] { return addressing::connect(port, baud, id); }, 0);
}

PW_EXPORT BOOL DisConnectClock(int handle) {
  return onLine(handle, BOOL{0}, [](PortSlot& slot) { return addressing::disconnect(slot); });
}

PW_EXPORT int CheckConnectClock(int handle, int id) {
  // checkConnect's value is compared with zero, so only 1 or 0 comes back.
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) { return addressing::checkConnect(slot, id) != 0; });
}

PW_EXPORT int SearchClock(int port, int baud, char* out) {
  return guarded([=] {
    // The answers text is copied to out before the count is returned. The result is -1 when an
    // exception escapes.
    const auto found = addressing::search(port, baud);
    copyOut(out, found.answers);
    return found.count;
  }, -1);
}

PW_EXPORT BOOL SetClockIDLen(int n) {
  // Only 1 or 2 is accepted. The value decides how exchange builds the ID text of every later
  // command.
  if (n != 1 && n != 2) return 0;
  lib().settings.idLength = n;
  return 1;
}

PW_EXPORT BOOL SetClockID(int handle, int id) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) { return addressing::setClockId(slot, id); });
}

PW_EXPORT int GetClockID(int port, int baud) {
  return guarded([=] { return addressing::getClockId(port, baud); }, 0);
}

PW_EXPORT BOOL EnterTestMode(int handle, int id, BOOL restoreBaud) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) { return addressing::enterTestMode(slot, id, restoreBaud != 0); });
}

PW_EXPORT BOOL SetClockBaudRate(int handle, int baud) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) { return addressing::setClockBaudRate(slot, baud); });
}

PW_EXPORT BOOL SetEndChar(int endChar) {
  // The end character is stored as one byte, so values outside 0..255 are refused rather than
  // truncated.
  if (endChar < 0 || endChar > 255) return 0;
  lib().settings.endChar = static_cast<std::uint8_t>(endChar);
  return 1;
}

PW_EXPORT int GetEndChar(void) { return lib().settings.endChar; }
