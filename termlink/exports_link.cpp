// Exports that touch only the link layer: version, errors, ports held open
// for real-time reading, and the generation probe.
#include "termlink/errors.h"
#include "termlink/export.h"
#include "termlink/handshake.h"
#include "termlink/library_state.h"
#include "termlink/serial_link.h"
#include "termlink/termlink.h"

using namespace termlink;

namespace {

int generationOf(const Endpoint& endpoint) {
  if (handshake(endpoint) != 0) return -1;
  const bool newType = isNewType();
  closeLink(currentLink());
  return newType ? 1 : 0;
}

}  // namespace

TERMLINK_EXPORT const char* _GETVERSION(void) {
  return guarded([] { return textResult(lib().settings.DLLVERSION); }, "");
}

TERMLINK_EXPORT int _GETLASTERROR(void) { return lib().lastError; }

TERMLINK_EXPORT const char* _GETLASTERRORMSG(int code) {
  return guarded([code] { return textResult(errorText(code)); }, "");
}

// The port stays open for the caller, who names it by the handle given.
TERMLINK_EXPORT int _STARTCOMM(int port) {
  return guarded([port] {
    auto opened = serial_link::open(port);
    noteOpening(opened.outcome);
    return lib().links.hold(std::move(opened.link));
  }, 0);
}

// Only links the library opened and still holds are closed; any other
// value fails and touches nothing. 0 (what an opening that failed gives)
// and, for sockets, -1 stand for "no link": nothing to do.
TERMLINK_EXPORT int _STOPCOMM(int handle) {
  return guarded([handle] {
    if (handle == 0) return 0;
    return lib().links.closeHandle(handle) ? 0 : -1;
  }, -1);
}

TERMLINK_EXPORT int _LANCLOSESOCK(int socket) {
  return guarded([socket] {
    if (socket == 0 || socket == -1) return 0;
    return lib().links.closeHandle(socket) ? 0 : -1;
  }, -1);
}

TERMLINK_EXPORT int _ISNEWOLD(int machine, int port) {
  return guarded([=] { return generationOf(Endpoint::serial(machine, port)); }, -1);
}

TERMLINK_EXPORT int _LANISNEWOLD(const char* ip) {
  return guarded([ip] { return generationOf(Endpoint::network(ip)); }, -1);
}
