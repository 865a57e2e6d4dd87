// A host talking to a LAN terminal over loopback TCP.
#include "sim/card/tcp_endpoint.h"

#include <gtest/gtest.h>

#include "posix_host.h"
#include "session_helpers.h"
#include "sim/card/new_type_commands.h"
#include "sim/card/wire.h"

namespace velsim {
namespace {
using namespace velsim::testing;
constexpr auto kLan = card::wire::kLanAddress;

// A single endpoint serves two connections in turn, and the second starts unaddressed.
TEST(TcpEndpoint, ServesConnectionsOneAfterAnotherOnTheLanPort) {
  TcpEndpoint endpoint("127.86.0.11", std::make_shared<CardTerminal>(Generation::NewType, 1));
  // With no port given, the endpoint listens on the standard LAN port.
  EXPECT_EQ(endpoint.port(), card::wire::kLanPort);
  {
    const auto link = connect_tcp("127.86.0.11", endpoint.port());
    write_bytes(link.get(), wake(kLan));
    EXPECT_EQ(read_bytes(link.get(), 1), kNewTypeAnswer);
    // Command 134 with sub 7 and param 2 stores the payload as setting (7, 2), which is checked at
    // the end.
    write_bytes(link.get(), command_frame(1, 134, 7, 2, {1}));
    EXPECT_EQ(read_bytes(link.get(), 9), status_frame(1, kStatusDone));
  }
  const auto link = connect_tcp("127.86.0.11", endpoint.port());
  // This is sent before any wake frame on the new connection, so it is ignored and the setting
  // stays {1}.
  write_bytes(link.get(), command_frame(2, 134, 7, 2, {2}));
  EXPECT_EQ(read_bytes(link.get(), 1, kQuietPeriod), kNoReply) << "a new connection starts unaddressed";
  // A wake frame with machine number 1 is ignored on the LAN.
  write_bytes(link.get(), wake(1));
  EXPECT_EQ(read_bytes(link.get(), 1, kQuietPeriod), kNoReply) << "LAN wake-ups carry address 250";
  write_bytes(link.get(), wake(kLan));
  EXPECT_EQ(read_bytes(link.get(), 1), kNewTypeAnswer);

  EXPECT_EQ(endpoint.connections_accepted(), 2u);
  // The received log keeps every wake frame in order, the ignored one included.
  EXPECT_EQ(endpoint.received().wake_frames(), (std::vector<WakeFrame>{{kLan, 1}, {1, 1}, {kLan, 1}}));
  EXPECT_EQ(endpoint.terminal().snapshot().settings.at({7, 2}), Bytes{1});
}

TEST(TcpEndpoint, StopsWhileAHostIsStillConnected) {
  // An old-type terminal, which answers the wake frame with an ACK byte.
  auto endpoint = std::make_unique<TcpEndpoint>("127.86.0.12", std::make_shared<CardTerminal>(Generation::OldType), 0);
  const auto link = connect_tcp("127.86.0.12", endpoint->port());
  write_bytes(link.get(), wake(kLan));
  ASSERT_EQ(read_bytes(link.get(), 1), kAckByte);
  // Destroying the endpoint returns even though the host still holds its connection, and no more
  // bytes arrive after that.
  endpoint.reset();
  EXPECT_EQ(read_bytes(link.get(), 1, kQuietPeriod), kNoReply);
}

TEST(TcpEndpoint, ListensOnlyOnLoopbackAddresses) {
  // Covers non-127 addresses, a hostname, an octet over 255, a shortened form and an empty string;
  // each throws std::invalid_argument at construction.
  for (const char* address : {"10.0.0.1", "0.0.0.0", "128.0.0.1", "126.255.255.255", "localhost", "127.0.0.256",
                              "127.1", ""}) {
    EXPECT_THROW(TcpEndpoint(address, std::make_shared<CardTerminal>(Generation::NewType), 0), std::invalid_argument)
        << address;
  }
}

}  // namespace
}  // namespace velsim
