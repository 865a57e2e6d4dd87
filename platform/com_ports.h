// The map from serial port numbers (COM1, COM2, ...) to device paths: the
// file "ports.ini" in the host folder, section [Ports], keys COMn.
#pragma once

#include <string>

namespace velmora::platform {

// The device path of COM<port>; a missing key means /dev/ttyS<port-1>.
std::string comDevicePath(int port);

}  // namespace velmora::platform
