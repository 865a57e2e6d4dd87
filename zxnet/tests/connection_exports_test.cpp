// The connection table, the current connection, the wake-up and on-line
// replies.
#include "zxnet/tests/terminal_fixture.h"

namespace zxnet_test {
namespace {

using T = ScriptedTerminal;
using NetConnection = ConnectedTerminal;

// Sends one command and answers the value the terminal that got it replied.
std::uint32_t valueOfNextCommand(ScriptedTerminal& terminal, std::uint32_t replyValue) {
  // One scripted answer to a command-sized request: an accepted reply carrying replyValue.
  terminal.script({T::answer(kCommandSize, reply(1, replyValue))});
  std::uint16_t status = 0;
  std::uint32_t value = 0;
  EXPECT_EQ(SocketSendCommand(1, 0x80, 0, &status, &value, 100), ZXNET_OK);
  terminal.requests();
  return value;
}

// Re-opening a host and port that already has a connection makes it current again without
// dialling. Each terminal's accepted count stays at 1 even though the fixture's terminal is opened
// a second time.
TEST_F(NetConnection, TheSameHostAndPortBecomesCurrentAgainWithoutANewConnection) {
  ScriptedTerminal other("127.0.16.2");
  ASSERT_EQ(SocketOpen(other.address(), other.port()), ZXNET_OK);
  EXPECT_EQ(valueOfNextCommand(other, 2), 2u);
  ASSERT_EQ(SocketOpen(kTerminalAddress, terminal().port()), ZXNET_OK);
  EXPECT_EQ(valueOfNextCommand(terminal(), 1), 1u);
  EXPECT_EQ(terminal().accepted(), 1);
  EXPECT_EQ(other.accepted(), 1);
  ASSERT_EQ(SocketOpen(other.address(), other.port()), ZXNET_OK);
  SocketClose();
}

// The open on another port of the same host fails, yet other stays current. The next command is
// answered by other, and samehost never accepts a connection.
TEST_F(NetConnection, TheSameHostOnAnotherPortFailsAndKeepsTheCurrent) {
  ScriptedTerminal other("127.0.16.2");
  ASSERT_EQ(SocketOpen(other.address(), other.port()), ZXNET_OK);
  ScriptedTerminal samehost(kTerminalAddress);
  EXPECT_EQ(SocketOpen(kTerminalAddress, samehost.port()), ZXNET_FAILED);
  EXPECT_EQ(valueOfNextCommand(other, 2), 2u);
  EXPECT_EQ(samehost.accepted(), 0);
  SocketClose();
}

// The sleep lets the hang-up reach the client. The open that follows dials again, so the terminal
// counts two accepted connections.
TEST_F(NetConnection, AHostWhosePeerHasGoneIsConnectedAfresh) {
  EXPECT_EQ(valueOfNextCommand(terminal(), 1), 1u);
  terminal().hangUp();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(SocketOpen(kTerminalAddress, terminal().port()), ZXNET_OK);
  EXPECT_EQ(valueOfNextCommand(terminal(), 3), 3u);
  EXPECT_EQ(terminal().accepted(), 2);
}

// Resetting the terminal closes its listener, so its port no longer answers. Port 0 and port 70000
// (above 65535) fail, and so do a null host and an empty host.
TEST(NetOpen, NoListenerOrBadArgumentsFail) {
  auto closed = std::make_unique<ScriptedTerminal>("127.0.16.3");
  const int port = closed->port();
  closed.reset();
  EXPECT_EQ(SocketOpen("127.0.16.3", port), ZXNET_FAILED);
  EXPECT_EQ(SocketOpen("127.0.16.3", 0), ZXNET_FAILED);
  EXPECT_EQ(SocketOpen("127.0.16.3", 70000), ZXNET_FAILED);
  EXPECT_EQ(SocketOpen(nullptr, port), ZXNET_FAILED);
  EXPECT_EQ(SocketOpen("", port), ZXNET_FAILED);
  std::uint16_t status = 0;
  EXPECT_EQ(SocketSendCommand(1, 0x80, 0, &status, nullptr, 100), ZXNET_FAILED) << "nothing became current";
}

// The expected bytes are 30 copies of the 14-byte wake-up packet, 420 bytes in all. drain shows
// these and nothing more.
TEST_F(NetConnection, WakeUpSendsThirtyPacketsAndReadsNothing) {
  EXPECT_EQ(SocketDevicePowerON(), ZXNET_OK);
  const Bytes wake{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x00, 0x00, 0xAA, 0xAA, 0xAA, 0xAA, 0x4F, 0x06};
  Bytes expected;
  for (int i = 0; i < 30; ++i) expected.insert(expected.end(), wake.begin(), wake.end());
  EXPECT_EQ(terminal().drain(300), expected);
}

TEST_F(NetConnection, WakeUpFailsOnceThePeerHasGone) {
  EXPECT_EQ(valueOfNextCommand(terminal(), 1), 1u);
  terminal().hangUp();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // After the hang-up, the sleep lets the close arrive, so the wake-up packets can no longer all
  // go out.
  EXPECT_EQ(SocketDevicePowerON(), ZXNET_FAILED);
}

// An on-line reply is taken as it comes: nothing is sent, nothing that
// waits is discarded.
TEST_F(NetConnection, OnlineReplyIsTakenWithoutSending) {
  // The reply is written before any call, and the sleep leaves it waiting on the link. Only
  // because the on-line read sends nothing, and so discards nothing, can it find that reply.
  const Bytes data = pattern(16, 0x20);
  terminal().write(reply(1, 42, data));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Bytes buf(16);
  std::uint16_t status = 9;
  std::uint32_t value = 9;
  EXPECT_EQ(SocketReadDataOnline(buf.data(), 16, 1, &status, &value, 100), ZXNET_OK);
  EXPECT_EQ(buf, data);
  EXPECT_EQ(status, ZXNET_ACCEPTED);
  EXPECT_EQ(value, 42u);
  EXPECT_TRUE(terminal().drain(200).empty());
}

}  // namespace
}  // namespace zxnet_test
