// TCP connections behind the link interface.
#include <cerrno>

#include <sys/socket.h>

#include "platform/link/link.h"
#include "platform/tcp_socket.h"

namespace velmora::link {

namespace tcp = velmora::platform::tcp;

namespace {

class TcpLink final : public Link {
 public:
  explicit TcpLink(int fd) : Link(fd, LinkKind::Tcp) {}
  // As for serial lines: close here while closeDescriptor still reaches this class.
  ~TcpLink() override { close(); }

  void purgeInput() override {
    std::uint8_t sink[512];
    // Drains in 512-byte chunks until receive answers 0, nothing yet or an error.
    while (isOpen() && tcp::receive(fd(), sink, sizeof sink) > 0) {
    }
  }

 protected:
  bool writeOnce(std::span<const std::uint8_t> bytes) override { return tcp::sendAll(fd(), bytes); }

  long readNow(std::uint8_t* buffer, std::size_t capacity) override {
    const int n = tcp::receive(fd(), buffer, capacity);
    // Maps the socket layer's nothing-yet code onto the link's own.
    return n == tcp::kNothingYet ? kNothingYet : n;
  }

  void closeDescriptor(int fd) override { tcp::close(fd); }
};

}  // namespace

std::unique_ptr<Link> connectTcpLink(const in_addr& address, std::uint16_t port, int timeoutMs) {
  const int fd = tcp::connect(address, port, timeoutMs);
  // A failed connect gives -1.
  if (fd <= 0) return nullptr;
  return std::make_unique<TcpLink>(fd);
}

std::unique_ptr<Link> adoptSerial(int fd);

std::unique_ptr<Link> adoptLink(int fd, LinkKind kind) {
  if (fd < 0) return nullptr;
  // A negative descriptor gives no link; otherwise the new link owns the descriptor and closes it.
  return kind == LinkKind::Serial ? adoptSerial(fd) : std::make_unique<TcpLink>(fd);
}

}  // namespace velmora::link
