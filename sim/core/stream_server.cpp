#include "sim/core/stream_server.h"

#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>

namespace velsim {

namespace {

// A pseudo-terminal master reports a hang-up while nobody has the slave
// open; the loop then looks again a little later.
constexpr auto kHangupPause = std::chrono::milliseconds(20);

class Server {
 public:
  Server(const ServedStream& stream, LineProtocol& session, LineSpeaker& speaker, const StreamServices& services)
      : stream_(stream), session_(session), speaker_(speaker), s_(services) {}

  StreamEnd run() {
    // A paced line sleeps for the wire time of every reply; the default timer
    // slack (50 us a sleep) would add up over thousands of frames.
    if (s_.pacer.baud() != 0) ::prctl(PR_SET_TIMERSLACK, 1UL);
    std::array<pollfd, 4> watched{{{stream_.fd, POLLIN, 0},
                                   {s_.stop.fd(), POLLIN, 0},
                                   {speaker_.fd(), POLLIN, 0},
                                   {stream_.side_fd, POLLIN, 0}}};
    for (;;) {
      for (auto& w : watched) w.revents = 0;
      const auto interval = session_.unprompted_interval();
      if (::poll(watched.data(), watched.size(), interval ? static_cast<int>(interval->count()) : -1) < 0) {
        if (errno == EINTR) continue;
        return StreamEnd::Failed;
      }
      if (watched[1].revents) return StreamEnd::Stopped;
      if (watched[3].revents & POLLIN) stream_.on_side_event();
      const auto input = watched[0].revents;
      if ((input & POLLIN) || (stream_.ends_with_peer && input)) {
        if (const auto end = take_input(); end != Next::Serve) {
          if (end == Next::Skip) continue;
          return end == Next::Stop ? StreamEnd::Stopped : StreamEnd::PeerGone;
        }
      } else if (input & (POLLHUP | POLLERR)) {
        if (s_.stop.wait_for(kHangupPause)) return StreamEnd::Stopped;
      }
      if (const auto end = speak(); end != Next::Serve) {
        return end == Next::Stop ? StreamEnd::Stopped : StreamEnd::PeerGone;
      }
    }
  }

 private:
  enum class Next { Serve, Skip, Close, Stop };

  Next take_input() {
    std::array<std::uint8_t, 4096> chunk;
    const auto got = ::read(stream_.fd, chunk.data(), chunk.size());
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return Next::Skip;
    if (got <= 0) return stream_.ends_with_peer ? Next::Close : Next::Skip;
    if (stream_.on_input) stream_.on_input();
    const auto input = ByteView(chunk.data(), static_cast<std::size_t>(got));
    s_.log.append(input);
    s_.pacer.received(input.size());
    return send(session_.answer(input));
  }

  // What the session says of its own accord, through its speaker or when
  // asked, after what it answered.
  Next speak() {
    for (const auto& said : speaker_.take_all()) {
      if (const auto next = send(said); next != Next::Serve) return next;
    }
    return send(session_.unprompted());
  }

  Next send(const LineOutput& output) {
    if (!send_output(stream_.fd, stream_.channel, output, s_.pacer, s_.stop, s_.where)) {
      if (s_.stop.wait_for(std::chrono::milliseconds(0))) return Next::Stop;
      return stream_.ends_with_peer ? Next::Close : Next::Serve;
    }
    return output.hang_up && stream_.ends_with_peer ? Next::Close : Next::Serve;
  }

  const ServedStream& stream_;
  LineProtocol& session_;
  LineSpeaker& speaker_;
  const StreamServices& s_;
};

}  // namespace

StreamEnd serve_stream(const ServedStream& stream, LineProtocol& session, LineSpeaker& speaker,
                       const StreamServices& services) {
  return Server(stream, session, speaker, services).run();
}

}  // namespace velsim
