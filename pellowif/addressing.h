// Addressing one clock on a line: calling it (every later command goes to
// the called clock), ending the call, searching the line, the clock's ID
// and baud rate, and the test mode of clocks in factory state.
#pragma once

#include <optional>
#include <string>

#include "pellowif/port_slot.h"

namespace pellowif::addressing {

// "ENTER", which clocks in factory state answer with their ID: the first
// four characters of the reply in hex.
std::optional<int> enterReplyId(PortSlot& slot);

bool callClock(PortSlot& slot, int id);
bool unCallClock(PortSlot& slot);
bool testCallClock(PortSlot& slot, int id, int ms);

// ConnectClock: the handle; 0 when no clock answers (the port is closed
// again); PW_CONNECT_OPEN_FAILED when the port does not open.
int connect(int port, int baud, int id);
bool disconnect(PortSlot& slot);
int checkConnect(PortSlot& slot, int id);

struct Search {
  int count = -1;  // -1: the port did not open
  std::string answers;
};
Search search(int port, int baud);

bool setClockId(PortSlot& slot, int id);
bool setClockBaudRate(PortSlot& slot, int baud);
int getClockId(int port, int baud);
bool enterTestMode(PortSlot& slot, int id, bool restoreBaud);

}  // namespace pellowif::addressing
