#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/icmp_echo.h"
#include "platform/tcp_socket.h"
#include "platform/tests/loopback_listener.h"

namespace tcp = velmora::platform::tcp;

namespace {

using Listener = velmora::testing::LoopbackListener;

}  // namespace

TEST(Tcp, ParsesOnlyDottedQuads) {
  struct Case { const char* text; bool ok; };
  // Only four decimal parts of 0 to 255 pass; null, empty, a host name, three parts, 256 and a
  // trailing character all fail.
  const Case cases[] = {{"127.0.0.5", true}, {"255.255.255.255", true}, {nullptr, false},
                        {"", false}, {"localhost", false}, {"127.0.0", false},
                        {"127.0.0.256", false}, {"1.2.3.4;", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(tcp::parseIPv4(c.text).has_value(), c.ok) << (c.text ? c.text : "(null)");
  }
}

TEST(Tcp, ConnectSendReceiveAndEndOfStream) {
  Listener listener("127.0.0.41");
  auto address = *tcp::parseIPv4("127.0.0.41");
  int fd = tcp::connect(address, listener.port, 1000);
  ASSERT_GT(fd, 2);
  int peer = ::accept(listener.fd, nullptr, nullptr);
  ASSERT_GE(peer, 0);

  EXPECT_TRUE(tcp::waitWritable(fd, 1000));
  const std::uint8_t out[] = {1, 2, 3};
  ASSERT_TRUE(tcp::sendAll(fd, out));
  std::uint8_t got[8];
  ASSERT_EQ(::recv(peer, got, sizeof got, 0), 3);

  std::uint8_t buf[8];
  // The peer has sent nothing yet, so receive returns kNothingYet at once, which is kept apart
  // from the 0 of end of stream.
  EXPECT_EQ(tcp::receive(fd, buf, sizeof buf), tcp::kNothingYet);
  EXPECT_FALSE(tcp::waitReadable(fd, 50));
  ASSERT_EQ(::send(peer, "\x24", 1, 0), 1);
  ASSERT_TRUE(tcp::waitReadable(fd, 1000));
  EXPECT_EQ(tcp::receive(fd, buf, sizeof buf), 1);
  ::close(peer);
  ASSERT_TRUE(tcp::waitReadable(fd, 1000));
  // After the peer closes, the socket turns readable and receive returns 0 for end of stream.
  EXPECT_EQ(tcp::receive(fd, buf, sizeof buf), 0);
  tcp::close(fd);
}

TEST(Tcp, RefusedConnectionFails) {
  Listener listener("127.0.0.42");
  const std::uint16_t port = listener.port;
  // stop closes the listening socket while the port number is kept, so the connect meets a refusal
  // and returns -1 within its 1000 ms.
  listener.stop();
  EXPECT_EQ(tcp::connect(*tcp::parseIPv4("127.0.0.42"), port, 1000), -1);
}

TEST(IcmpEcho, LoopbackAnswersUnlessEchoIsNotAllowed) {
  const std::uint8_t payload[] = {'p', 'i', 'n', 'g', 0, 1, 2, 3};
  auto result = velmora::platform::icmpEcho(*tcp::parseIPv4("127.0.0.43"), payload, 64, 3000);
  // Only NoReply fails; any other result, including one saying echo is not allowed, passes.
  EXPECT_NE(result, velmora::platform::EchoResult::NoReply);
}
