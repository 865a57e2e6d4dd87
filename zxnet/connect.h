// A TCP connection to a host text (dotted address or host name, IPv4 only)
// within one time limit that covers both the name look-up and the connect.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/link/link.h"

namespace velmora::zxnet {

std::unique_ptr<velmora::link::Link> connectHost(const std::string& host, std::uint16_t port, int waitMs);

}  // namespace velmora::zxnet
