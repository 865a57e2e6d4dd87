// Everything the network transport keeps for the whole process, in one
// place: the connection table (host text -> connection), the current
// connection and the one packet buffer every packet and reply goes through.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/link/link.h"
#include "zxnet/packets.h"

namespace velmora::zxnet {

inline constexpr int kReplyWaitMs = 8000;
inline constexpr int kConnectWaitMs = 8000;
inline constexpr int kClosePauseMs = 100;

struct Connection {
  std::string host;
  int port = 0;
  std::unique_ptr<velmora::link::Link> link;
  std::unique_ptr<PacketLine> line;

  // The peer closed the connection, or it fails: a receive saw it, or the
  // socket reports it without waiting.
  bool gone() const;
};

class TransportState {
 public:
  // 1 when host:port is open and current; see SocketOpen in zxnet.h.
  int open(const std::string& host, int port);
  // Shuts the current connection down, closes it and forgets it; none is
  // current afterwards. Nothing happens when none is current.
  void closeCurrent();
  // The current connection's packet line; null when none is current.
  PacketLine* currentLine();

 private:
  Connection* connect(const std::string& host, int port);
  void forget(const std::string& host);

  std::map<std::string, std::unique_ptr<Connection>> table_;
  Connection* current_ = nullptr;
  PacketBuffer buffer_{};
};

TransportState& transportState();

}  // namespace velmora::zxnet
