/*
 * A loopback TCP endpoint for one card terminal. The constructor checks the address, binds,
 * listens and reads back the real port, then starts a thread running run(). That thread accepts
 * connections one at a time and hands each to serve(), which builds a fresh LAN session and
 * answers until the host closes, the terminal hangs up or a stop arrives. serve() returns false
 * only on a stop, and that ends run(). Replies go out through send_output with no pacing.
 */
#include "sim/tcp_endpoint.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "sim/diagnostics.h"
#include "sim/line_session.h"
#include "sim/reply_writer.h"

namespace velsim {

namespace {

// While one connection is being served, up to this many further connections wait in the kernel's
// queue.
constexpr int kBacklog = 8;

[[noreturn]] void fail(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

sockaddr_in loopback_socket_address(const std::string& address, std::uint16_t port) {
  sockaddr_in socket_address{};
  socket_address.sin_family = AF_INET;
  socket_address.sin_port = htons(port);
  if (::inet_pton(AF_INET, address.c_str(), &socket_address.sin_addr) != 1 ||
      (ntohl(socket_address.sin_addr.s_addr) >> 24) != 127) {
    throw std::invalid_argument("not a loopback address (127.0.0.0/8): " + address);
  }
  return socket_address;
}

UniqueFd listen_on(const sockaddr_in& socket_address, const std::string& where) {
  UniqueFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!listener) fail("socket");
  const int on = 1;
  ::setsockopt(listener.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&socket_address), sizeof socket_address) != 0) {
    fail("bind " + where);
  }
  if (::listen(listener.get(), kBacklog) != 0) fail("listen " + where);
  return listener;
}

// When the constructor was given port 0, this is how the port the kernel chose becomes known.
std::uint16_t bound_port(int listener) {
  sockaddr_in bound{};
  socklen_t size = sizeof bound;
  if (::getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &size) != 0) fail("getsockname");
  return ntohs(bound.sin_port);
}

}  // namespace

// A failed write is told apart as either a stop or a lost peer: a zero-timeout check of the stop
// event picks Stop, otherwise Close. A successful write still closes when the session asked to
// hang up.
TcpEndpoint::Next TcpEndpoint::send(int connection, const LineOutput& output) {
  LinePacer unpaced;
  if (!send_output(connection, Channel::Socket, output, unpaced, stop_, where_)) {
    return stop_.wait_for(std::chrono::milliseconds(0)) ? Next::Stop : Next::Close;
  }
  return output.hang_up ? Next::Close : Next::Serve;
}

// Reuses the full parse with port 0. Only std::invalid_argument is caught, and any other exception
// passes through.
bool is_loopback_address(std::string_view address) {
  try {
    loopback_socket_address(std::string(address), 0);
    return true;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

TcpEndpoint::TcpEndpoint(std::string address, std::shared_ptr<CardTerminal> terminal, std::uint16_t port)
    : address_(std::move(address)), terminal_(std::move(terminal)) {
  if (!terminal_) throw std::invalid_argument("null terminal");
  const auto socket_address = loopback_socket_address(address_, port);
  listener_ = listen_on(socket_address, address_ + ":" + std::to_string(port));
  port_ = bound_port(listener_.get());
  // where_ is built from the bound port, not the requested one, so with port 0 it names the port
  // actually in use.
  where_ = address_ + ":" + std::to_string(port_);
  // The thread is started last, after listener_ and where_ are set, because run() reads both. If
  // anything above throws, no thread exists.
  thread_ = std::thread([this] { run(); });
}

TcpEndpoint::~TcpEndpoint() {
  stop_.notify();
  thread_.join();
}

void TcpEndpoint::run() {
  std::array<pollfd, 2> watched{{{listener_.get(), POLLIN, 0}, {stop_.fd(), POLLIN, 0}}};
  for (;;) {
    for (auto& w : watched) w.revents = 0;
    if (::poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      note(where_, "poll failed, endpoint stops");
      return;
    }
    if (watched[1].revents) return;
    if (!(watched[0].revents & POLLIN)) continue;
    // A failed accept4, for example when the peer went away before accept, just goes back to
    // waiting.
    UniqueFd connection(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!connection) continue;
    // The counter is raised before serving, so connections_accepted() already counts a connection
    // while it is being served.
    ++accepted_;
    if (!serve(std::move(connection))) return;
  }
}

// Each connection gets its own LineSession, so no parser state carries over from one host
// connection to the next.
bool TcpEndpoint::serve(UniqueFd connection) {
  LineSession session({terminal_}, Addressing::Lan, where_);
  std::array<pollfd, 2> watched{{{connection.get(), POLLIN, 0}, {stop_.fd(), POLLIN, 0}}};
  std::array<std::uint8_t, 4096> chunk;
  for (;;) {
    for (auto& w : watched) w.revents = 0;
    // The wait is bounded by kUnpromptedTick only while the session expects to send something on
    // its own; otherwise the loop sleeps until input or a stop.
    const int timeout = session.expects_unprompted() ? static_cast<int>(kUnpromptedTick.count()) : -1;
    if (::poll(watched.data(), watched.size(), timeout) < 0) {
      if (errno == EINTR) continue;
      // A poll error ends only this connection; returning true lets run() accept the next one.
      return true;
    }
    if (watched[1].revents) return false;
    if (watched[0].revents) {
      const auto got = ::recv(connection.get(), chunk.data(), chunk.size(), 0);
      // A wake-up with nothing to read yet is not a close, so the loop just waits again.
      if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (got <= 0) return true;  // the host closed the connection (or reset it)
      const auto input = ByteView(chunk.data(), static_cast<std::size_t>(got));
      received_.append(input);
      if (const auto next = send(connection.get(), session.answer(input)); next != Next::Serve) {
        return next == Next::Close;
      }
    }
    // Reached on every turn, after input or after a timeout, so unprompted output goes out even
    // when the host is silent.
    if (const auto next = send(connection.get(), session.unprompted()); next != Next::Serve) {
      return next == Next::Close;
    }
  }
}

}  // namespace velsim
