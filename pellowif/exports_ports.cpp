// Exports that open, set up and close ports and connections.
#include "pellowif/export.h"
#include "pellowif/library_state.h"
#include "pellowif/line_io.h"
#include "pellowif/ports.h"
#include "pellowif/serial_settings.h"
#include "platform/clock.h"

using namespace pellowif;

namespace {

// Closes the slot when its link is of the kind the call closes.
bool closeIf(PortSlot& slot, bool serial) {
  // Fails when the slot is closed or its link is of the other kind. So CloseCommPort leaves a
  // socket open, and CloseClientSocket leaves a serial port open.
  if (!slot.isOpen() || slot.isSerial() != serial) return false;
  ports::close(slot);
  return true;
}

}  // namespace

PW_EXPORT int OpenCommPort(int port, int baud) {
  // Returns the handle from ports::openSerial, or PW_INVALID_HANDLE when an exception escapes.
  return guarded([=] { return ports::openSerial(port, baud); }, int{PW_INVALID_HANDLE});
}

PW_EXPORT BOOL SetPortPara(int handle, int baud, int dataBits, int parity, int stopBits) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) { return ports::setLine(slot, baud, dataBits, parity, stopBits); });
}

PW_EXPORT BOOL InitCommPort(int handle, int baud, int parity) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    // 255 is passed to setLine for both data bits and stop bits. setLine's result is ignored, so
    // the call succeeds whatever setLine reports.
    ports::setLine(slot, baud, 255, parity, 255);
    return true;
  });
}

PW_EXPORT int SetPortParity(int handle, int parity) {
  return onLine(handle, int{PW_PARITY_FAILED}, [=](PortSlot& slot) {
    if (!slot.isSerial() || parity < 0 || parity > 4) return int{PW_PARITY_FAILED};
    // The result is the parity in force before the call. The line is reset only when the new
    // parity differs, passing 0 as baud and -1 for data and stop bits. For example, asking for
    // parity 2 on a line at parity 0 sets it and returns 0.
    const int before = serial_settings::parityOf(slot.handle());
    if (before < 0) return int{PW_PARITY_FAILED};
    if (before != parity && !ports::setLine(slot, 0, -1, parity, -1)) return int{PW_PARITY_FAILED};
    return before;
  });
}

PW_EXPORT BOOL ClosePortHandle(int handle) {
  return onLine(handle, BOOL{0}, [](PortSlot& slot) {
    ports::close(slot);
    return true;
  });
}

PW_EXPORT BOOL CloseCommPort(int port) {
  // Finds the slot by port number rather than by handle, through slotAt.
  return withSlot(slotAt, port, BOOL{0}, [](PortSlot& slot) { return closeIf(slot, true); });
}

PW_EXPORT BOOL SelectCommStyle(int style) {
  if (style != PW_STYLE_SERIAL && style != PW_STYLE_TCP) return 0;
  lib().settings.linkStyle = style;
  return 1;
}

PW_EXPORT int OpenClientSocket(const char* address, int port) {
  return guarded([=] { return ports::openSocket(address, port); }, 0);
}

PW_EXPORT int CloseClientSocket(int socket) {
  // Takes a handle through onLine, so the int result is 1 or 0.
  return onLine(socket, 0, [](PortSlot& slot) { return closeIf(slot, false); });
}

PW_EXPORT int ClearSocketBuff(int socket, int ms) {
  return onLine(socket, 0, [=](PortSlot& slot) {
    if (slot.isSerial()) return false;
    // Discards what arrives until the time passes or the line stays quiet.
    const velmora::platform::Deadline deadline(ms);
    int emptyReads = 0;
    // The loop ends when the time passes or after six empty reads in a row. Any read that brings
    // bytes resets the count to zero.
    while (!deadline.passed() && emptyReads <= 5) {
      const auto bytes = line_io::gather(slot, 1, 1024);
      emptyReads = bytes.empty() ? emptyReads + 1 : 0;
    }
    // The slot's received text is cleared as well, so GetRecentReceiveData shows none of the
    // discarded bytes.
    slot.received.clear();
    return true;
  });
}
