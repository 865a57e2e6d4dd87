// The single place where terminal answers leave the simulator.
#pragma once

#include <string_view>

#include "sim/bytes.h"

namespace velsim {

enum class Channel { Tty, Socket };

// Writes all of `bytes` to the non-blocking `fd` in as few writes as the
// kernel allows (one, for answers of a few bytes). False when the peer is gone
// or does not drain the line.
bool send_reply(int fd, Channel channel, ByteView bytes, std::string_view where);

}  // namespace velsim
