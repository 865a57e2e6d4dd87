/*
 * Opens non-blocking TCP client sockets and moves bytes over them with single calls that do not
 * wait, while poll does the waiting. connect gives up when the connection is not made within the
 * time or when the socket reports an error once writable.
 */
#include "platform/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace velmora::platform::tcp {

namespace {

bool waitFor(int fd, short events, int timeoutMs) {
  pollfd p {fd, events, 0};
  for (;;) {
    int r = ::poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    // A hang-up or error counts as ready, so the caller's next call sees it.
    return r > 0 && (p.revents & (events | POLLHUP | POLLERR)) != 0;
  }
}

int socketError(int fd) {
  int err = 0;
  socklen_t len = sizeof err;
  // When the option itself cannot be read, its errno stands as the error.
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return errno;
  return err;
}

}  // namespace

std::optional<in_addr> parseIPv4(const char* text) {
  if (text == nullptr) return std::nullopt;
  in_addr addr {};
  if (::inet_pton(AF_INET, text, &addr) != 1) return std::nullopt;
  return addr;
}

int connect(const in_addr& address, std::uint16_t port, int timeoutMs) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  // Moved to 3 or above so the socket is never 0, the value callers use for none.
  if (fd < 3) {
    int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    if (moved < 0) return -1;
    fd = moved;
  }
  sockaddr_in sa {};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr = address;
  int r = ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  if (r != 0 && errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  // An in-progress connect is done once the socket is writable; SO_ERROR then tells whether it
  // succeeded.
  if (r != 0 && (!waitFor(fd, POLLOUT, timeoutMs) || socketError(fd) != 0)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void close(int fd) {
  if (fd <= 0) return;
  ::shutdown(fd, SHUT_RD);
  ::close(fd);
}

bool waitWritable(int fd, int timeoutMs) { return waitFor(fd, POLLOUT, timeoutMs); }

bool waitReadable(int fd, int timeoutMs) { return waitFor(fd, POLLIN, timeoutMs); }

bool sendAll(int fd, std::span<const std::uint8_t> data) {
  ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
  // A partial send counts as failure; nothing is retried.
  return n == static_cast<ssize_t>(data.size()) && socketError(fd) == 0;
}

int receive(int fd, std::uint8_t* buf, std::size_t capacity) {
  for (;;) {
    ssize_t n = ::recv(fd, buf, capacity, MSG_DONTWAIT);
    if (n >= 0) return static_cast<int>(n);
    if (errno == EINTR) continue;
    // Nothing is waiting, since MSG_DONTWAIT keeps the receive from blocking.
    if (errno == EAGAIN || errno == EWOULDBLOCK) return kNothingYet;
    return -1;
  }
}

}  // namespace velmora::platform::tcp
