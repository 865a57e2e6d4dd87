/*
 * Pushes reply bytes out through a non-blocking descriptor. send_reply loops over partial writes,
 * retrying on EINTR and waiting up to a second for room when the buffer is full. send_output
 * spaces an output's pieces by its gap and the pacer's schedule, and gives up when the stop event
 * fires.
 */
#include "sim/core/reply_writer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "sim/core/diagnostics.h"

namespace velsim {

namespace {

constexpr int kDrainTimeoutMs = 1000;

// Sockets go through send with MSG_NOSIGNAL, so a closed peer gives an EPIPE error instead of a
// SIGPIPE; a tty takes plain write.
ssize_t write_some(int fd, Channel channel, ByteView bytes) {
  if (channel == Channel::Socket) return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  return ::write(fd, bytes.data(), bytes.size());
}

bool wait_writable(int fd) {
  pollfd p{fd, POLLOUT, 0};
  return ::poll(&p, 1, kDrainTimeoutMs) > 0 && (p.revents & POLLOUT);
}

}  // namespace

bool send_reply(int fd, Channel channel, ByteView bytes, std::string_view where) {
  while (!bytes.empty()) {
    const auto written = write_some(fd, channel, bytes);
    if (written > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && errno == EAGAIN && wait_writable(fd)) {
      continue;
    } else {
      const int error = written < 0 ? errno : 0;
      note(where, "dropping " + std::to_string(bytes.size()) + " reply bytes: " +
                      (error == EAGAIN ? std::string("nobody reads the line") : std::strerror(error)));
      return false;
    }
  }
  return true;
}

bool send_output(int fd, Channel channel, const LineOutput& output, LinePacer& pacer, const StopEvent& stop,
                 std::string_view where) {
  using Clock = LinePacer::Clock;
  auto earliest = Clock::now();
  for (std::size_t i = 0; i < output.pieces.size(); ++i) {
    // The first piece may leave at once; each later one no sooner than the gap after the previous
    // piece went out, and the pacer turns that time and the piece size into the deadline waited
    // for.
    if (i > 0) earliest = Clock::now() + output.gap;
    const auto& piece = output.pieces[i];
    if (stop.wait_until(pacer.sent_by(piece.size(), earliest))) return false;
    if (!send_reply(fd, channel, piece, where)) return false;
  }
  return true;
}

}  // namespace velsim
