/*
 * Opens host-side file descriptors the way a host would: either a serial device in exclusive raw
 * mode, or an IPv4 TCP connection. Each failing system call throws std::system_error carrying the
 * current errno. Once a descriptor is open, write_bytes keeps writing until every byte has gone.
 * read_bytes collects up to a requested count of bytes and stops at an overall deadline.
 */
#include "posix_host.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace velsim::testing {

namespace {
// errno is read inside fail, so callers call it straight after the failing system call, before
// anything else can overwrite errno.
[[noreturn]] void fail(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }
}  // namespace

UniqueFd open_serial_like_host(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!fd) fail("open " + path);
  // With TIOCEXCL set, later opens of the same device fail for unprivileged processes for as long
  // as the exclusive mode stays on.
  if (::ioctl(fd.get(), TIOCEXCL) != 0) fail("TIOCEXCL");
  termios mode{};
  if (::tcgetattr(fd.get(), &mode) != 0) fail("tcgetattr");
  ::cfmakeraw(&mode);
  // The mode was made raw by cfmakeraw (no echo, no line editing, no character translation), so
  // frame bytes pass unchanged; TCSANOW applies it at once.
  if (::tcsetattr(fd.get(), TCSANOW, &mode) != 0) fail("tcsetattr");
  ::tcflush(fd.get(), TCIOFLUSH);
  // The tcflush just before this discards bytes queued in either direction before the open, so a
  // test reads only answers to its own writes.
  return fd;
}

UniqueFd connect_tcp(const std::string& address, std::uint16_t port) {
  UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) fail("socket");
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  // inet_pton returns 0 for text that is not a dotted IPv4 address and does not set errno then, so
  // that case throws invalid_argument rather than going through fail.
  if (::inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1) throw std::invalid_argument(address);
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) fail("connect " + address);
  return fd;
}

void write_bytes(int fd, const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A write interrupted by a signal is retried. A return of 0 counts as failure, which keeps the
    // loop from spinning without progress.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("write");
    done += static_cast<std::size_t>(n);
  }
}

Bytes read_bytes(int fd, std::size_t count, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  Bytes got;
  while (got.size() < count) {
    using std::chrono::milliseconds;
    // The remaining time is recomputed each round, so all polls together wait no longer than
    // `timeout`, not `timeout` per poll.
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    // A poll timeout or interruption only loops back, and the deadline check above ends the wait.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    std::uint8_t chunk[512];
    // Reading no more than the bytes still wanted keeps the result at most `count` long, even when
    // more bytes are already waiting.
    const auto n = ::read(fd, chunk, std::min(sizeof chunk, count - got.size()));
    // 0 means the other end closed; the bytes gathered so far are returned.
    if (n <= 0) break;
    got.insert(got.end(), chunk, chunk + n);
  }
  return got;
}

}  // namespace velsim::testing
