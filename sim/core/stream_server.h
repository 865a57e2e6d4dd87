// The one poll loop both transports serve a session with: host bytes go to
// the received-bytes log and to the session, answers and unprompted output
// go back through the reply writer (paced, when the line is), and the
// owner's stop event ends it.
#pragma once

#include <functional>
#include <string_view>

#include "sim/core/byte_log.h"
#include "sim/core/line_pacer.h"
#include "sim/core/line_protocol.h"
#include "sim/core/line_speaker.h"
#include "sim/core/reply_writer.h"
#include "sim/core/stop_event.h"

namespace velsim {

// The stream a transport serves and how its ends behave.
struct ServedStream {
  int fd = -1;
  Channel channel = Channel::Tty;
  // A TCP connection ends when the host closes it, when a reply cannot be
  // delivered and when the session hangs up; a pseudo-terminal line stays.
  bool ends_with_peer = false;
  // Watched as well; `on_side_event` runs when it is readable (-1: none).
  int side_fd = -1;
  std::function<void()> on_side_event;
  // Runs when host bytes arrived, before they are logged.
  std::function<void()> on_input;
};

enum class StreamEnd {
  PeerGone,  // the connection ended; the transport may serve the next one
  Stopped,   // the owner's stop event
  Failed,    // poll() failed
};

struct StreamServices {
  ByteLog& log;
  LinePacer& pacer;
  const StopEvent& stop;
  std::string_view where;
};

StreamEnd serve_stream(const ServedStream& stream, LineProtocol& session, LineSpeaker& speaker,
                       const StreamServices& services);

}  // namespace velsim
