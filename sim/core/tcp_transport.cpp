/*
 * Runs a simulated device behind a loopback TCP listener. The constructor checks the address,
 * binds and listens, and reads back the chosen port. Only then does it start the worker thread, so
 * address, port and where() are fixed before the thread runs. The thread polls the listener and
 * the stop event and accepts one connection at a time, handing it to serve_stream with a fresh
 * session; the next accept waits until that connection ends. The destructor signals the stop event
 * and joins the thread.
 */
#include "sim/core/tcp_transport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "sim/core/diagnostics.h"
#include "sim/core/line_pacer.h"
#include "sim/core/stream_server.h"

namespace velsim {

namespace {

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

std::uint16_t bound_port(int listener) {
  sockaddr_in bound{};
  socklen_t size = sizeof bound;
  if (::getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &size) != 0) fail("getsockname");
  return ntohs(bound.sin_port);
}

}  // namespace

bool is_loopback_address(std::string_view address) {
  try {
    // Port 0 only fills the struct here; nothing is bound.
    loopback_socket_address(std::string(address), 0);
    return true;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

TcpTransport::TcpTransport(std::string address, std::uint16_t port, LineProtocolFactory make_session)
    : address_(std::move(address)), make_session_(std::move(make_session)) {
  if (!make_session_) throw std::invalid_argument("no session factory for " + address_);
  const auto socket_address = loopback_socket_address(address_, port);
  listener_ = listen_on(socket_address, address_ + ":" + std::to_string(port));
  port_ = bound_port(listener_.get());
  where_ = address_ + ":" + std::to_string(port_);
  thread_ = std::thread([this] { run(); });
}

TcpTransport::~TcpTransport() {
  stop_.notify();
  thread_.join();
}

void TcpTransport::run() {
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
    // A failed accept, such as EAGAIN on the non-blocking listener, goes back to polling.
    UniqueFd connection(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!connection) continue;
    ++accepted_;
    if (!serve(std::move(connection))) return;
  }
}

bool TcpTransport::serve(UniqueFd connection) {
  LineSpeaker speaker;
  const auto session = make_session_(LineContext{where_, speaker});
  // A factory that returns no session leaves the connection to close when it goes out of scope,
  // and the listener keeps serving.
  if (!session) return true;
  LinePacer unpaced;
  const ServedStream stream{.fd = connection.get(),
                            .channel = Channel::Socket,
                            .ends_with_peer = true,
                            .side_fd = -1,
                            .on_side_event = {},
                            .on_input = {}};
  return serve_stream(stream, *session, speaker, {received_, unpaced, stop_, where_}) != StreamEnd::Stopped;
}

}  // namespace velsim
