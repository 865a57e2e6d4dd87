/*
 * Sends one ICMP echo request to an IPv4 address and waits for its reply: a datagram ICMP socket
 * is tried before a raw one, the request carries the process ID, a per-process sequence number and
 * the caller's payload, and datagrams are filtered by sender, sequence and payload until the
 * deadline.
 */
#include "platform/icmp_echo.h"

#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/clock.h"

namespace velmora::platform {

namespace {

std::uint16_t internetChecksum(const std::uint8_t* data, std::size_t len) {
  std::uint32_t sum = 0;
  // Sums big-endian 16-bit words; an odd last byte counts as the high byte of a zero-padded word,
  // and carries are folded back before complementing.
  for (std::size_t i = 0; i + 1 < len; i += 2) sum += (data[i] << 8) | data[i + 1];
  if (len % 2 != 0) sum += data[len - 1] << 8;
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum);
}

struct EchoSocket {
  int fd = -1;
  bool raw = false;  // raw sockets deliver the IP header too
  ~EchoSocket() {
    if (fd >= 0) ::close(fd);
  }
};

void openEchoSocket(EchoSocket& s) {
  s.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (s.fd >= 0) return;
  // Raw ICMP sockets generally need privileges, so the unprivileged datagram kind is tried first.
  s.fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  s.raw = s.fd >= 0;
}

std::vector<std::uint8_t> echoRequest(std::uint16_t id, std::uint16_t seq,
                                      std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> packet(8 + payload.size(), 0);
  packet[0] = ICMP_ECHO;
  packet[4] = static_cast<std::uint8_t>(id >> 8);
  packet[5] = static_cast<std::uint8_t>(id);
  packet[6] = static_cast<std::uint8_t>(seq >> 8);
  packet[7] = static_cast<std::uint8_t>(seq);
  std::copy(payload.begin(), payload.end(), packet.begin() + 8);
  // The checksum field, bytes 2 and 3, is still zero here, as the checksum calculation requires.
  std::uint16_t sum = internetChecksum(packet.data(), packet.size());
  packet[2] = static_cast<std::uint8_t>(sum >> 8);
  packet[3] = static_cast<std::uint8_t>(sum);
  return packet;
}

// True when the datagram is the echo reply to our request.
bool isOurReply(const EchoSocket& s, const std::uint8_t* data, std::size_t len, std::uint16_t id,
                std::uint16_t seq, std::span<const std::uint8_t> payload) {
  if (s.raw) {
    if (len < 20) return false;
    // The low nibble of the first IP byte is the header length in 32-bit words, e.g. 0x45 gives 20
    // bytes.
    std::size_t header = static_cast<std::size_t>(data[0] & 0x0F) * 4;
    if (len < header) return false;
    data += header;
    len -= header;
  }
  if (len < 8 + payload.size() || data[0] != ICMP_ECHOREPLY) return false;
  std::uint16_t gotId = static_cast<std::uint16_t>((data[4] << 8) | data[5]);
  std::uint16_t gotSeq = static_cast<std::uint16_t>((data[6] << 8) | data[7]);
  // Datagram sockets get their identifier from the kernel.
  if (s.raw && gotId != id) return false;
  return gotSeq == seq && std::equal(payload.begin(), payload.end(), data + 8);
}

}  // namespace

EchoResult icmpEcho(const in_addr& address, std::span<const std::uint8_t> payload, int ttl,
                    int timeoutMs) {
  EchoSocket s;
  openEchoSocket(s);
  if (s.fd < 0) return EchoResult::Unavailable;
  ::setsockopt(s.fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);

  // Shared by every call in the process and wrapping at 16 bits, so each request gets a fresh
  // sequence number to match against.
  static std::atomic<std::uint16_t> sequence {0};
  const std::uint16_t id = static_cast<std::uint16_t>(::getpid());
  const std::uint16_t seq = ++sequence;
  auto packet = echoRequest(id, seq, payload);

  sockaddr_in to {};
  to.sin_family = AF_INET;
  to.sin_addr = address;
  if (::sendto(s.fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0)
    return EchoResult::NoReply;

  Deadline deadline(timeoutMs);
  std::vector<std::uint8_t> buf(65536);
  while (!deadline.passed()) {
    pollfd p {s.fd, POLLIN, 0};
    // A time-out or failed poll sends control back to the deadline check; once passed, the loop
    // ends with NoReply.
    if (::poll(&p, 1, deadline.remainingMs()) <= 0) continue;
    sockaddr_in from {};
    socklen_t fromLen = sizeof from;
    ssize_t n = ::recvfrom(s.fd, buf.data(), buf.size(), MSG_DONTWAIT,
                           reinterpret_cast<sockaddr*>(&from), &fromLen);
    // Datagrams from other hosts, and replies that do not match, are skipped and the wait goes on.
    if (n <= 0 || from.sin_addr.s_addr != address.s_addr) continue;
    if (isOurReply(s, buf.data(), static_cast<std::size_t>(n), id, seq, payload)) return EchoResult::Reply;
  }
  return EchoResult::NoReply;
}

}  // namespace velmora::platform
