/*
 * Holds the transport's process-wide state: a table of connections keyed by host text, the current
 * one, and a single packet buffer that every packet line is built on. open makes a live entry on
 * the same port current again, replaces an entry whose peer has gone, or connects afresh.
 * closeCurrent shuts the socket down, waits kClosePauseMs and drops the entry, leaving no
 * connection current. transportState returns a function-local static, so every caller shares this
 * one object.
 */
#include "zxnet/transport_state.h"

#include <poll.h>
#include <sys/socket.h>

#include "platform/clock.h"
#include "zxnet/connect.h"

namespace velmora::zxnet {

bool Connection::gone() const {
  // The flags are checked first; otherwise a zero-timeout poll reports a hang-up or error without
  // waiting for data.
  if (!link || !link->isOpen() || line->peerGone()) return true;
  pollfd p{link->fd(), POLLRDHUP, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

int TransportState::open(const std::string& host, int port) {
  if (host.empty() || port <= 0 || port > 0xFFFF) return 0;
  auto found = table_.find(host);
  if (found != table_.end()) {
    Connection& known = *found->second;
    // A host already open on another port is refused, and current_ is left as it was.
    if (known.port != port) return 0;
    if (!known.gone()) {
      current_ = &known;
      return 1;
    }
    // The peer went away since: connect afresh under the same host text.
    forget(host);
  }
  Connection* made = connect(host, port);
  if (made == nullptr) return 0;
  current_ = made;
  return 1;
}

Connection* TransportState::connect(const std::string& host, int port) {
  auto link = connectHost(host, static_cast<std::uint16_t>(port), kConnectWaitMs);
  if (!link) return nullptr;
  auto connection = std::make_unique<Connection>();
  connection->host = host;
  connection->port = port;
  // The line is built on *link before the unique_ptr moves; the move keeps the Link object at the
  // same address.
  connection->line = std::make_unique<PacketLine>(*link, buffer_);
  connection->link = std::move(link);
  Connection* made = connection.get();
  table_[host] = std::move(connection);
  return made;
}

void TransportState::forget(const std::string& host) {
  auto found = table_.find(host);
  if (found == table_.end()) return;
  // Cleared before erase so current_ never points at a destroyed connection.
  if (current_ == found->second.get()) current_ = nullptr;
  table_.erase(found);
}

void TransportState::closeCurrent() {
  if (current_ == nullptr) return;
  velmora::link::Link& link = *current_->link;
  if (link.isOpen()) ::shutdown(link.fd(), SHUT_RDWR);
  link.close();
  velmora::platform::sleepMs(kClosePauseMs);
  forget(current_->host);
}

PacketLine* TransportState::currentLine() { return current_ != nullptr ? current_->line.get() : nullptr; }

TransportState& transportState() {
  static TransportState state;
  return state;
}

}  // namespace velmora::zxnet
