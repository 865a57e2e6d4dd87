// The ports the library keeps open: one link per port number 1..255, each
// independent of every other, and the current port (the one the last call
// that named a port made current). Process-wide, used from one thread.
#pragma once

#include <memory>

#include "platform/link/link.h"

namespace acpanel::port_table {

inline constexpr int kFirstPort = 1;
inline constexpr int kLastPort = 255;

// Opens COM<port> (through ports.ini), 9600 baud 8N1, exclusive; an open
// port is closed first. False when the device cannot be opened or is not a
// terminal; the port then stays closed.
bool open(int port);

// Closes the port; false when closing failed (it is forgotten anyway).
bool close(int port);

bool isOpen(int port);

// The open port's link, or nullptr.
velmora::link::Link* link(int port);

int current();
void setCurrent(int port);

}  // namespace acpanel::port_table
