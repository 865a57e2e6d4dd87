// Opening, closing and asking after ports. These calls read only the port
// characters of their buffer and write nothing into it.
#include "acpanel/acpanel.h"
#include "acpanel/caller_buffer.h"
#include "acpanel/export.h"
#include "acpanel/port_table.h"

using namespace acpanel;

// The port is made current before opening, so it stays current even when the open fails. A port
// that is already open is handed to port_table::open, which closes it first.
ACP_EXPORT int com_set(char* buffer) {
  return guarded([&]() -> int {
    const auto port = caller_buffer::port(buffer);
    if (!port) return ACP_OPEN_FAILED;
    port_table::setCurrent(*port);
    return port_table::open(*port) ? ACP_OPENED : ACP_OPEN_FAILED;
  }, static_cast<int>(ACP_OPEN_FAILED));
}

ACP_EXPORT int closecomm(char* buffer) {
  return guarded([&]() -> int {
    const auto port = caller_buffer::port(buffer);
    if (!port) return ACP_CLOSE_FAILED;
    port_table::setCurrent(*port);
    // Closing a port that is not open counts as closed, not as a failure.
    if (!port_table::isOpen(*port)) return ACP_CLOSED;
    return port_table::close(*port) ? ACP_CLOSED : ACP_CLOSE_FAILED;
  }, static_cast<int>(ACP_CLOSE_FAILED));
}

ACP_EXPORT int isopened(int port) {
  return guarded([&]() -> int {
    // Only the low byte of the argument names the port: 0x101 asks after port 1, and 0x100 gives
    // 0, which is reported as not open.
    const int number = port & 0xFF;
    if (number < port_table::kFirstPort) return ACP_PORT_NOT_OPEN;
    port_table::setCurrent(number);
    return port_table::isOpen(number) ? ACP_PORT_OPEN : ACP_PORT_NOT_OPEN;
  }, static_cast<int>(ACP_PORT_NOT_OPEN));
}
