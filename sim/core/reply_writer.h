// The single place where terminal answers leave the simulator.
#pragma once

#include <string_view>

#include "sim/core/bytes.h"
#include "sim/core/line_output.h"
#include "sim/core/line_pacer.h"
#include "sim/core/stop_event.h"

namespace velsim {

enum class Channel { Tty, Socket };

// Writes all of `bytes` to the non-blocking `fd` in as few writes as the
// kernel allows (one, for answers of a few bytes). False when the peer is gone
// or does not drain the line.
bool send_reply(int fd, Channel channel, ByteView bytes, std::string_view where);

// Sends the pieces of an output one after another, its gap apart, each
// once the pacer lets it go. False when the stop event came first or the
// peer is gone.
bool send_output(int fd, Channel channel, const LineOutput& output, LinePacer& pacer, const StopEvent& stop,
                 std::string_view where);

}  // namespace velsim
