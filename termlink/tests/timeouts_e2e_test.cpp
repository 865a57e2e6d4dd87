// The protocol's time limits, against terminals that stay silent. These
// tests wait for real time-outs, so they are few and kept together.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "sim_fixture.h"
#include "termlink/errors.h"
#include "termlink/exchange.h"
#include "termlink/frames.h"
#include "termlink/handshake.h"
#include "termlink/old_exchange.h"

using namespace termlink;

namespace {

class TimeoutTest : public SimFixture {};

// Milliseconds since start by the platform tick counter.
std::uint64_t elapsedSince(std::uint64_t start) { return velmora::platform::tickMs() - start; }

}  // namespace

TEST_F(TimeoutTest, SilentTerminalOnSerialFailsAfterTheThreeSecondRead) {
  load();
  auto& line = lineOnCom1({terminal(Gen::NewType, 1)});
  line.terminal(1).faults().silent_wakeups.arm(1);
  const auto start = velmora::platform::tickMs();
  EXPECT_EQ(handshake(Endpoint::serial(1, 1)), 1);
  EXPECT_EQ(lib().lastError, kErrNoWakeAnswer);
  // A serial handshake gives up after a 3-second read. The upper bound leaves room for scheduling
  // delay.
  EXPECT_GE(elapsedSince(start), 3000u);
  EXPECT_LT(elapsedSince(start), 4500u);
}

TEST_F(TimeoutTest, SilentTerminalOnLanFailsAfterOneSecondWithoutData) {
  load();
  auto& endpoint = lan("127.0.0.31", Gen::NewType);
  endpoint.terminal().faults().silent_wakeups.arm(1);
  const auto start = velmora::platform::tickMs();
  EXPECT_EQ(handshake(Endpoint::network("127.0.0.31")), 1);
  EXPECT_EQ(lib().lastError, kErrNoWakeAnswer);
  // Over the LAN the handshake stops after one second with no data.
  EXPECT_GE(elapsedSince(start), 1000u);
  EXPECT_LT(elapsedSince(start), 2500u);
}

// Before any valid reply has been seen, lastReplyFirstByte is 0 and a bad checksum brings no
// retransmission request.
TEST_F(TimeoutTest, NoRetransmissionRequestBeforeAnyValidReply) {
  load();
  auto& endpoint = lan("127.0.0.32", Gen::NewType);
  endpoint.terminal().faults().bad_checksums.arm(1);
  ASSERT_EQ(handshake(Endpoint::network("127.0.0.32")), 0);
  const std::uint8_t value[] = {1};
  // The broken reply is the only one: the next two attempts wait in vain.
  EXPECT_EQ(exchange(currentLink(), buildFrame(134, 3, 2, value), Reply::Await, Then::Close), 1);
  EXPECT_EQ(lib().lastReplyFirstByte, 0);
  // The terminal sees only the command, with no request after it.
  EXPECT_EQ(endpoint.received().new_frames().size(), 1u);  // the command alone
}

TEST_F(TimeoutTest, OldExchangeGivesUpAfterThreeQuietSeconds) {
  load();
  auto& line = lineOnCom1({terminal(Gen::OldType, 2)});
  line.terminal(2).faults().silent_commands.arm(1);
  const std::uint8_t number[] = {5};
  const auto start = velmora::platform::tickMs();
  EXPECT_EQ(oldExchange(Endpoint::serial(2, 1), 4, number), 1);
  // A silent old-type command fails after 3 seconds, and the link is closed again.
  EXPECT_GE(elapsedSince(start), 3000u);
  EXPECT_EQ(currentLink(), nullptr);
}
