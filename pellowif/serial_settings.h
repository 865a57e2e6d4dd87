// Line settings of an open serial port: speed, data bits, parity (mark and
// space through CMSPAR) and stop bits, each changed only when in range.
#pragma once

namespace pellowif::serial_settings {

// baud > 0, dataBits 4..8, parity 0..4 (none, odd, even, mark, space),
// stopBits 0..3 (0 one, 1 one and a half, 2 two); anything else keeps the
// port's setting. A pseudo-terminal that refuses mark or space parity keeps
// its parity: that is no failure.
bool apply(int fd, int baud, int dataBits, int parity, int stopBits);

// The parity in force, 0..4; -1 when the port cannot be read.
int parityOf(int fd);

// Lets what was written go out, then discards what waits to be read.
void purgeBoth(int fd);

}  // namespace pellowif::serial_settings
