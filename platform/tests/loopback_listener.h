// A TCP listener for the tests, on a loopback address with a port of the
// kernel's choosing.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace velmora::testing {

struct LoopbackListener {
  int fd = -1;
  in_addr address {};
  std::uint16_t port = 0;

  explicit LoopbackListener(const char* ip) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa {};
    sa.sin_family = AF_INET;
    ::inet_pton(AF_INET, ip, &sa.sin_addr);
    address = sa.sin_addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    ::listen(fd, 16);
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    port = ntohs(sa.sin_port);
  }
  ~LoopbackListener() {
    if (fd >= 0) ::close(fd);
  }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  // Stops listening: connections to the port are refused from now on.
  void stop() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

}  // namespace velmora::testing
