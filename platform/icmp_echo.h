// ICMP echo ("ping") of an IPv4 address.
#pragma once

#include <cstdint>
#include <span>

#include <netinet/in.h>

namespace velmora::platform {

enum class EchoResult {
  Reply,        // an echo reply with our payload came back in time
  NoReply,      // nothing (or nothing matching) came back in time
  Unavailable,  // this process may open neither an ICMP datagram nor a raw socket
};

EchoResult icmpEcho(const in_addr& address, std::span<const std::uint8_t> payload, int ttl,
                    int timeoutMs);

}  // namespace velmora::platform
