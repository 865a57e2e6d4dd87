#include "termlink/lan_link.h"

#include <string_view>

#include "platform/clock.h"
#include "platform/icmp_echo.h"
#include "platform/tcp_socket.h"
#include "termlink/comm_log.h"
#include "termlink/errors.h"
#include "termlink/library_state.h"
#include "termlink/wire_constants.h"

namespace termlink::lan_link {

namespace tcp = velmora::platform::tcp;

namespace {

// Twenty bytes of echo payload.
constexpr std::string_view kEchoPayload = "VelmoraTermlinkPing!";
static_assert(kEchoPayload.size() == 20);

bool echoAnswers(const in_addr& address) {
  auto payload = std::span(reinterpret_cast<const std::uint8_t*>(kEchoPayload.data()), kEchoPayload.size());
  // Where the process may not send echo requests at all, the connection
  // attempt alone decides whether the terminal is there.
  return velmora::platform::icmpEcho(address, payload, kEchoTtl, kEchoTimeoutMs) !=
         velmora::platform::EchoResult::NoReply;
}

// One receive after a wait of up to 1 s: nothing, a failure, or bytes.
std::optional<Bytes> waitAndReceive(int socket, std::size_t capacity) {
  if (!tcp::waitReadable(socket, kDataWaitMs)) return std::nullopt;
  Bytes buf(capacity);
  int n = tcp::receive(socket, buf.data(), buf.size());
  if (n == tcp::kNothingYet) return Bytes {};
  if (n <= 0) return std::nullopt;  // error, or the terminal closed the connection
  buf.resize(static_cast<std::size_t>(n));
  return buf;
}

}  // namespace

int open(const char* ip) {
  lib().lastError = kNoError;
  auto address = tcp::parseIPv4(ip);
  if (!address || !echoAnswers(*address)) {
    lib().lastError = kErrPingTimeout;
    return 0;
  }
  int fd = tcp::connect(*address, wire::kLanPort, kConnectTimeoutMs);
  if (fd <= 0) {
    lib().lastError = kErrConnect;
    return 0;
  }
  lib().socket = fd;
  commlog::open();
  return fd;
}

void close(int socket) {
  if (socket == 0) return;
  tcp::close(socket);
  if (lib().socket == socket) lib().socket = 0;
  commlog::close();
}

bool write(int socket, std::span<const std::uint8_t> data) {
  bool sent = false;
  if (tcp::waitWritable(socket, kWritableWaitMs)) {
    for (int attempt = 0; attempt < kSendAttempts && !sent; ++attempt) {
      sent = tcp::sendAll(socket, data);
      if (!sent) velmora::platform::sleepMs(kSendRetryPauseMs);
    }
  }
  commlog::record(commlog::Direction::Sent, data, !sent);
  return sent;
}

std::optional<Bytes> readBounded(int socket, std::size_t capacity) {
  velmora::platform::Deadline deadline(kReadLimitMs);
  for (;;) {
    auto chunk = waitAndReceive(socket, capacity);
    if (!chunk) {
      commlog::record(commlog::Direction::Received, {}, true);
      return std::nullopt;
    }
    if (!chunk->empty() || deadline.passed()) {
      commlog::record(commlog::Direction::Received, *chunk);
      return chunk;
    }
  }
}

std::optional<Bytes> readOnce(int socket, std::size_t capacity) {
  auto chunk = waitAndReceive(socket, capacity);
  if (!chunk || chunk->empty()) {
    commlog::record(commlog::Direction::Received, {}, true);
    return std::nullopt;
  }
  commlog::record(commlog::Direction::Received, *chunk);
  return chunk;
}

}  // namespace termlink::lan_link
