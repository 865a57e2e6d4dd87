// Czx30net against a scripted terminal on 127.0.22.N: opening, the option
// byte, the peer closing, and pushed records arriving in pieces around a
// reply.
#include <chrono>

#include "outside/zx30net/zx30net.h"
#include "outside/zx30ser/tests/zx30_frames.h"

namespace zx30_test {
namespace {

using zxnet_test::ScriptedTerminal;
using Chunk = ScriptedTerminal::Chunk;
using Clock = std::chrono::steady_clock;

TEST(Zx30Net, OpenFailures) {
  Czx30net net;
  EXPECT_EQ(net.SocketOpen(nullptr, 5005), ZX30NET_FAILED);
  // inet_pton accepts only a dotted IPv4 address, so a host name fails without any lookup.
  EXPECT_EQ(net.SocketOpen("localhost", 5005), ZX30NET_FAILED) << "an address text only";
  // Ports outside 1 to 65535 fail before any connection is tried.
  EXPECT_EQ(net.SocketOpen("127.0.22.1", 0), ZX30NET_FAILED);
  EXPECT_EQ(net.SocketOpen("127.0.22.1", 65536), ZX30NET_FAILED);
  const auto start = Clock::now();
  // Nothing listens on port 1 here, so the connection is refused at once, well inside
  // kConnectWaitMs.
  EXPECT_EQ(net.SocketOpen("127.0.22.2", 1), ZX30NET_FAILED) << "nobody listens";
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(Czx30net::kConnectWaitMs));
  EXPECT_FALSE(net.isOpen());
  std::uint16_t status = 0;
  // With no open link the session has no line, so the call fails without sending anything.
  EXPECT_EQ(net.SocketSendCommand(1, 0x80, 0, &status, nullptr, 1000), ZX30NET_FAILED);
}

TEST(Zx30Net, CommandsCarryTheOptionByteAndFailOnceThePeerIsGone) {
  ScriptedTerminal terminal("127.0.22.3");
  Czx30net net;
  EXPECT_EQ(net.SocketDeviceKindSet(1), ZX30NET_OK);
  EXPECT_EQ(net.blockSize(), Czx30net::kSmallBlock);
  ASSERT_EQ(net.SocketOpen(terminal.address(), terminal.port()), ZX30NET_OK);
  const Bytes area = zxnet_test::pattern(300, 3);
  // Each entry answers one 14-byte request. The last one answers the fourth request, which the
  // failing command below shows is when the peer goes away.
  terminal.script({ScriptedTerminal::answer(14, accepted(0x42)),
                   ScriptedTerminal::answer(14, accepted(1, cut(area, 0, 256))),
                   ScriptedTerminal::answer(14, accepted(2, cut(area, 256, 300))),
                   {14, {}, true}});
  std::uint16_t status = 9;
  std::uint32_t value = 0x4A;  // privilege 4, backup 10
  EXPECT_EQ(net.SocketSendCommand(5, 0x96, 0x10, &status, &value, 1000), ZX30NET_OK);
  EXPECT_EQ(value, 0x42u);
  Bytes buf(300);
  value = 0x0A;
  // The 300 bytes come in 256-byte blocks: block 0 of 256 bytes and block 1 of 44. Each request
  // carries the option byte 0x0A taken from value.
  EXPECT_EQ(net.SocketReadData(buf.data(), 300, 5, 0x91, 0x10, &status, &value, 1000, net.blockSize()), ZX30NET_OK);
  EXPECT_EQ(buf, area);
  EXPECT_EQ(net.SocketSendCommand(5, 0x80, 0, &status, nullptr, 1000), ZX30NET_FAILED);
  const auto& requests = terminal.requests();
  ASSERT_EQ(requests.size(), 4u);
  // The option byte is the low byte of value, 0x4A. A command without data carries index 0xFFFF
  // and length 0.
  EXPECT_EQ(requests[0], command(5, 0x96, 0x10, 0xFFFF, 0, 0x4A));
  EXPECT_EQ(requests[1], command(5, 0x91, 0x10, 0, 256, 0x0A));
  EXPECT_EQ(requests[2], command(5, 0x91, 0x10, 1, 44, 0x0A));
  EXPECT_EQ(net.SocketClose(), ZX30NET_OK);
  EXPECT_FALSE(net.isOpen());
}

TEST(Zx30Net, PushedRecordsInPiecesAroundAReplyAreAllKept) {
  ScriptedTerminal terminal("127.0.22.4");
  Czx30net net;
  ASSERT_EQ(net.SocketOpen(terminal.address(), terminal.port()), ZX30NET_OK);
  const Bytes p1 = pushed(1, 1, 0x10);
  const Bytes p2 = pushed(1, 2, 0x20);
  const Bytes reply = accepted(9);
  // The reply is split across the second and third chunks. The first pushed record comes before it
  // and the second after it, both in pieces.
  terminal.script({{14,
                    {Chunk{cut(p1, 0, 11), 0}, Chunk{cat({cut(p1, 11, 34), cut(reply, 0, 4)}), 20},
                     Chunk{cat({cut(reply, 4, 10), cut(p2, 0, 30)}), 20}, Chunk{cut(p2, 30, 34), 20}},
                    false}});
  std::uint16_t status = 9;
  std::uint32_t value = 0;
  // The reply is picked out from among the pushed bytes: ack 1 gives status 1, and value 9 comes
  // from accepted(9).
  EXPECT_EQ(net.SocketSendCommand(1, 0xAA, 0, &status, &value, 1000), ZX30NET_OK);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(value, 9u);
  terminal.requests();

  for (const std::uint32_t sequence : {1u, 2u}) {
    Bytes out(20);
    // Each read hands out the next of machine 1's pushed records in arrival order, with the pushed
    // mark and its sequence.
    ASSERT_EQ(net.SocketReadDataOnline(out.data(), 20, 1, &status, &value, 500), ZX30NET_OK);
    EXPECT_EQ(status, 2) << "the pushed mark";
    EXPECT_EQ(value, sequence);
    EXPECT_EQ(out, record(sequence == 1 ? 0x10 : 0x20));
  }
  const auto start = Clock::now();
  Bytes out(20);
  // The queue is now empty, so the read gives up near its 50 ms time-out instead of blocking.
  EXPECT_EQ(net.SocketReadDataOnline(out.data(), 20, 1, &status, &value, 50), ZX30NET_FAILED);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(150));
}

}  // namespace
}  // namespace zx30_test
