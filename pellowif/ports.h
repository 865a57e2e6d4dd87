// Opening and closing the ports that fill the slot table: serial ports by
// COM number (slot = port number) and TCP connections (the lowest free slot
// from 1). Slots past 255 are never used: the current slot is one byte.
#pragma once

#include "pellowif/port_slot.h"

namespace pellowif::ports {

// The handle, or PW_INVALID_HANDLE with recent error 5.
int openSerial(int port, int baud);

// The socket handle, or 0 with the cause as last error.
int openSocket(const char* address, int port);

// Empties an open slot and closes its link, then delivers event 6.
void close(PortSlot& slot);

// Line parameters of SetPortPara on a serial slot.
bool setLine(PortSlot& slot, int baud, int dataBits, int parity, int stopBits);

// Mark parity, as every call that ends an exchange with a clock leaves it.
void markParity(PortSlot& slot);

// Changes the speed of the port only.
bool setBaud(PortSlot& slot, int baud);

void purgeBoth(PortSlot& slot);

}  // namespace pellowif::ports
