// The seam through which a device family plugs into the transports: a
// family makes one LineProtocol session per pseudo-terminal line (for the
// line's whole life) or per TCP connection. The transport feeds it every
// byte the host sends and writes back what it answers.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "sim/core/bytes.h"
#include "sim/core/line_output.h"
#include "sim/core/line_speaker.h"

namespace velsim {

class LineProtocol {
 public:
  virtual ~LineProtocol() = default;

  // What to send back, in order, for everything `input` completed; the
  // host's bytes may arrive in chunks of any size. An output that ends with
  // hang_up closes a TCP connection; a pseudo-terminal line goes on.
  virtual LineOutput answer(ByteView input) = 0;

  // How often the transport asks unprompted() while the host is quiet;
  // nothing: only after each answer.
  virtual std::optional<std::chrono::milliseconds> unprompted_interval() const { return std::nullopt; }
  // What the devices send of their own accord just now.
  virtual LineOutput unprompted() { return {}; }
};

// What a session is made with.
struct LineContext {
  // Names the line for notes, e.g. "/dev/pts/7" or "127.0.0.2:1024".
  std::string_view where;
  // Lives as long as the session: it may speak through it at any time.
  LineSpeaker& speaker;
};

using LineProtocolFactory = std::function<std::unique_ptr<LineProtocol>(const LineContext&)>;

}  // namespace velsim
