// The two transports of the plug-in: Zx30Transport over the serial
// stand-in class Czx30ser and over the network one Czx30net.
#pragma once

#include <memory>

#include "controls/zx30/zx30_transport.h"

namespace velmora::controls::zx30 {

std::unique_ptr<Zx30Transport> makeSerialTransport();
std::unique_ptr<Zx30Transport> makeNetworkTransport();

}  // namespace velmora::controls::zx30
