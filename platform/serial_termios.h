// The termios pieces of a line setting that more than one serial layer
// writes: the speed code of a baud rate and the parity bits.
#pragma once

#include <termios.h>

#include "platform/serial_port.h"

namespace velmora::platform::serial {

// The speed code of a baud rate; B0 for a rate this layer cannot set.
speed_t speedOf(int baud);

// Sets the parity bits of `tio`; mark and space through CMSPAR.
void setParity(termios& tio, Parity parity);

}  // namespace velmora::platform::serial
