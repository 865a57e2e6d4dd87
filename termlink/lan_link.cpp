/*
 * Opens and drives LAN links. open parses the IPv4 text, sends an echo request and connects to the
 * terminal's port, wrapping the socket for the communication log. write waits for the socket to
 * accept data and retries failed sends, and receive and read give one bounded wait for incoming
 * bytes.
 */
#include "termlink/lan_link.h"

#include <string_view>

#include "platform/clock.h"
#include "platform/icmp_echo.h"
#include "platform/tcp_socket.h"
#include "termlink/comm_log.h"
#include "termlink/wire_constants.h"

namespace termlink::lan_link {

namespace {

// Twenty bytes of echo payload.
constexpr std::string_view kEchoPayload = "VelmoraTermlinkPing!";
// Keeps the payload at exactly twenty bytes if the text is edited.
static_assert(kEchoPayload.size() == 20);

bool echoAnswers(const in_addr& address) {
  auto payload = std::span(reinterpret_cast<const std::uint8_t*>(kEchoPayload.data()), kEchoPayload.size());
  // Where the process may not send echo requests at all, the connection
  // attempt alone decides whether the terminal is there.
  return velmora::platform::icmpEcho(address, payload, kEchoTtl, kEchoTimeoutMs) !=
         velmora::platform::EchoResult::NoReply;
}

}  // namespace

LinkOpening open(const char* ip) {
  auto address = velmora::platform::tcp::parseIPv4(ip);
  // An unparsable address is reported the same way as a terminal that gives no echo reply.
  if (!address || !echoAnswers(*address)) return {nullptr, OpenOutcome::NoEchoReply};
  auto link = velmora::link::connectTcpLink(*address, wire::kLanPort, kConnectTimeoutMs);
  if (!link) return {nullptr, OpenOutcome::ConnectFailed};
  return {commlog::attach(std::move(link)), OpenOutcome::Opened};
}

bool write(Link& link, std::span<const std::uint8_t> data) {
  if (!link.waitWritable(velmora::platform::Deadline(kWritableWaitMs))) return commlog::sendFailed(link, data);
  for (int attempt = 1;; ++attempt) {
    if (link.write(data)) return true;
    // Ten attempts with a pause only between them: up to 3 s waiting for writability, then nine
    // 100 ms pauses at most.
    if (attempt == kSendAttempts) return false;
    velmora::platform::sleepMs(kSendRetryPauseMs);
  }
}

velmora::link::ReadResult receive(Link& link, std::size_t capacity) {
  return link.read(capacity, velmora::platform::Deadline(kDataWaitMs));
}

std::optional<Bytes> read(Link& link, std::size_t capacity) {
  auto got = receive(link, capacity);
  // Any status but Data gives nullopt.
  if (got.status != velmora::link::ReadStatus::Data) return std::nullopt;
  return std::move(got.bytes);
}

}  // namespace termlink::lan_link
