// Real-time records: the newest record of a terminal, asked for once
// (_REALDOWNLOAD, _LANREALDOWNLOAD, _RECEIVEDATA) or sent by a new-type LAN
// terminal as punches happen (_LANREALINI, _LANREALDATA).
//
// New-type: command 132 is answered by a status reply and a 25-byte record
// frame (byte 5 = 0x34, card-width code at 7, the record at 9). A record
// counts only when it is dated in the computer's current year.
// Old-type: wake-up with command 23, 0x06; the host sends 0x15 and 0x06 and
// gets a frame with the newest record, or one whose data begin FF FF.
#pragma once

#include <string>

#include "termlink/link.h"

namespace termlink::records {

// The newest record as a record line; "" when the handshake fails or the
// record does not count; old-type: "00000000000000000000" when there is none.
std::string realDownload(const Endpoint& endpoint);

// The socket of a real-time connection to a new-type LAN terminal, or -1.
int openRealtime(const char* ip);

// The next real-time record on that connection as a record line, or "".
std::string nextRealtimeRecord(int socket);

// The newest record of an old-type terminal on a port opened by _STARTCOMM,
// as a record line; "00000000000000000000" when there is none. The port
// stays open.
std::string receiveNewest(int machine, int handle);

}  // namespace termlink::records
