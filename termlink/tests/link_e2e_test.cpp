// The link layer against simulated terminals: handshakes, port search,
// frames, replies and the old-type exchange, over a pseudo-terminal line and
// over loopback TCP.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/clock.h"
#include "sim_fixture.h"
#include "termlink/errors.h"
#include "termlink/exchange.h"
#include "termlink/frames.h"
#include "termlink/handshake.h"
#include "termlink/old_exchange.h"

using namespace termlink;

namespace {

// Data sent with command 134 in setClock; only its bytes in the received frame are checked.
const std::uint8_t kClock[] = {26, 12, 13, 8, 30, 0, 0};

// Handshakes, then sends command 134 with the data over the link the handshake left open, awaits
// the reply and closes. Returns -1 if the handshake fails, otherwise the exchange result: 0
// accepted, 1 failed.
int setClock(const Endpoint& endpoint) {
  if (handshake(endpoint) != 0) return -1;
  return exchange(currentLink(), buildFrame(134, 3, 1, kClock), Reply::Await, Then::Close);
}

// Retransmission requests among the frames a terminal received.
long retransmissionRequests(const velsim::ReceivedLog& log) {
  // A retransmission request is the control frame whose body is 0x15, 0x00, 0x04.
  auto frames = log.new_frames();
  return std::count_if(frames.begin(), frames.end(), [](const velsim::NewFrame& f) {
    return f.body == velsim::Bytes {0x15, 0x00, 0x04};
  });
}

class LinkTest : public SimFixture {};

}  // namespace

TEST_F(LinkTest, HandshakeTellsBothGenerationsOnOneSerialLine) {
  load();
  auto& line = lineOnCom1({terminal(Gen::NewType, 1), terminal(Gen::OldType, 2)});
  // The descriptor count is taken first, to show the old-type handshake leaves none open on the
  // line.
  const int baseline = openDescriptorsOf(line.path());

  ASSERT_EQ(handshake(Endpoint::serial(1, 1)), 0);
  EXPECT_TRUE(isNewType());
  EXPECT_NE(currentLink(), nullptr);  // the command follows on the open port
  closeLink(currentLink());

  ASSERT_EQ(handshake(Endpoint::serial(2, 1)), 0);
  EXPECT_EQ(lib().wakeAnswer, 0x06);
  EXPECT_EQ(currentLink(), nullptr);  // old-type: closed again at once
  EXPECT_EQ(openDescriptorsOf(line.path()), baseline);

  // The probe, and for the old-type terminal the probe once more.
  line.received().wait_for_size(3 * 14, std::chrono::seconds(2));
  EXPECT_EQ(line.received().wake_frames(),
            (std::vector<velsim::WakeFrame> {{1, 1}, {2, 1}, {2, 1}}));
}

TEST_F(LinkTest, HandshakeTellsBothGenerationsOverLan) {
  load();
  auto& fresh = lan("127.0.0.21", Gen::NewType);
  auto& old = lan("127.0.0.22", Gen::OldType);

  ASSERT_EQ(handshake(Endpoint::network("127.0.0.21")), 0);
  EXPECT_TRUE(isNewType());
  EXPECT_NE(currentLink(), nullptr);
  closeLink(currentLink());
  EXPECT_EQ(currentLink(), nullptr);

  ASSERT_EQ(handshake(Endpoint::network("127.0.0.22")), 0);
  EXPECT_EQ(lib().wakeAnswer, 0x06);
  EXPECT_EQ(currentLink(), nullptr);
  old.received().wait_for_size(2 * 14, std::chrono::seconds(2));
  // Over the LAN the probe carries 250 as its machine byte, not the terminal's machine number 1.
  EXPECT_EQ(fresh.received().wake_frames(), (std::vector<velsim::WakeFrame> {{250, 1}}));
  EXPECT_EQ(old.received().wake_frames(), (std::vector<velsim::WakeFrame> {{250, 1}, {250, 1}}));
}

TEST_F(LinkTest, PortSearchRunsToEightThenWrapsToOne) {
  load();
  velsim::PtyLine first({terminal(Gen::NewType, 1)});
  velsim::PtyLine second({terminal(Gen::NewType, 1)});
  struct Case {
    int start;
    std::map<int, std::string> ports;
    velsim::PtyLine* expected;
  };
  // The search tries the start port up to COM8, then goes on from COM1, and uses the first port
  // that opens. The second line of each case gives the order tried.
  const Case cases[] = {
      {8, {{1, first.path()}, {2, second.path()}}, &first},   // 8, then 1
      {3, {{1, first.path()}, {2, second.path()}}, &first},   // 3..8, then 1
      {2, {{1, first.path()}, {2, second.path()}}, &second},  // the start port itself
      {5, {{4, first.path()}, {6, second.path()}}, &second},  // 5, 6
      {7, {{4, first.path()}, {6, second.path()}}, &first},   // 7, 8, 1..3, 4
  };
  for (const auto& c : cases) {
    mapPorts(c.ports);
    first.received().clear();
    second.received().clear();
    ASSERT_EQ(handshake(Endpoint::serial(1, c.start)), 0) << "from COM" << c.start;
    closeLink(currentLink());
    EXPECT_EQ(c.expected->received().wake_frames().size(), 1u) << "from COM" << c.start;
    // Only the expected line received any traffic, so no other port was probed.
    EXPECT_EQ(first.received().size() + second.received().size(), c.expected->received().size());
  }
}

TEST_F(LinkTest, PortSearchFailsWithPortErrorWhenNothingOpens) {
  load();
  mapPorts({});
  // With no port mapped, every start value, including 0, 9 and -3, gives 1 with kErrPortOpen.
  for (int port : {1, 8, 0, 9, -3}) {
    lib().lastError = 0;
    EXPECT_EQ(handshake(Endpoint::serial(1, port)), 1) << port;
    EXPECT_EQ(lib().lastError, kErrPortOpen) << port;
  }
}

TEST_F(LinkTest, FirstFrameCarriesSequenceOneAndTheByteWrapsTo0) {
  load();
  auto& line = lineOnCom1({terminal(Gen::NewType, 1)});
  ASSERT_EQ(setClock(Endpoint::serial(1, 1)), 0);
  // The second command then goes out as 255 and the third as 0. Wake frames carry no sequence, so
  // the handshakes don't move the counter.
  lib().sequence = 254;
  ASSERT_EQ(setClock(Endpoint::serial(1, 1)), 0);
  ASSERT_EQ(setClock(Endpoint::serial(1, 1)), 0);

  auto frames = line.received().new_frames();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].sequence, 1);
  EXPECT_EQ(frames[1].sequence, 255);
  EXPECT_EQ(frames[2].sequence, 0);
  EXPECT_EQ(frames[0].body, (velsim::Bytes {134, 0, 3, 1, 26, 12, 13, 8, 30, 0, 0}));
}

TEST_F(LinkTest, StatusReplyRulesOnBothTransports) {
  load();
  auto& line = lineOnCom1({terminal(Gen::NewType, 1)});
  auto& endpoint = lan("127.0.0.23", Gen::NewType);
  struct Transport {
    Endpoint endpoint;
    velsim::CardTerminal& terminal;
  };
  for (Transport t : {Transport {Endpoint::serial(1, 1), line.terminal(1)},
                      Transport {Endpoint::network("127.0.0.23"), endpoint.terminal()}}) {
    SCOPED_TRACE(t.endpoint.lan ? "lan" : "serial");
    // The reply status decides the result: 0 when the terminal accepts, 1 after one armed refusal.
    EXPECT_EQ(setClock(t.endpoint), 0);

    t.terminal.faults().refusals.arm(1);
    EXPECT_EQ(setClock(t.endpoint), 1);

    // The refusal again, stale, in front of a fresh acceptance: the second
    // reply is the one judged.
    t.terminal.faults().stale_replies.arm(1);
    EXPECT_EQ(setClock(t.endpoint), 0);
  }
}

TEST_F(LinkTest, BadChecksumAsksForRetransmissionAtMostThreeAttempts) {
  load();
  auto& line = lineOnCom1({terminal(Gen::NewType, 1)});
  // A valid reply records its first byte, 0x03, as lastReplyFirstByte.
  ASSERT_EQ(setClock(Endpoint::serial(1, 1)), 0);  // a valid reply was seen
  EXPECT_EQ(lib().lastReplyFirstByte, 0x03);

  line.terminal(1).faults().bad_checksums.arm(1);
  // One bad checksum brings one retransmission request, and the good resent reply still gives 0.
  EXPECT_EQ(setClock(Endpoint::serial(1, 1)), 0);
  EXPECT_EQ(retransmissionRequests(line.received()), 1);

  line.received().clear();
  line.terminal(1).faults().bad_checksums.arm(10);
  // With the checksums kept bad, the command is tried three times in all and then the exchange
  // gives 1.
  EXPECT_EQ(setClock(Endpoint::serial(1, 1)), 1);
  // The last request goes out just before the port closes.
  line.received().wait_until([](const velsim::Traffic& t) { return t.new_frames.size() >= 4; },
                             std::chrono::seconds(2));
  EXPECT_EQ(retransmissionRequests(line.received()), 3);
}

TEST_F(LinkTest, AnyOtherWakeAnswerFailsWithMinus10AndClosesThePort) {
  load();
  auto& line = lineOnCom1({terminal(Gen::NewType, 1)});
  auto& endpoint = lan("127.0.0.24", Gen::OldType);
  const int baseline = openDescriptorsOf(line.path());
  // Each of these answers fails the handshake with kErrNoWakeAnswer and leaves no link or
  // descriptor open, on serial and on LAN alike.
  for (std::uint8_t answer : {0x41, 0x15, 0x00}) {
    line.terminal(1).faults().wrong_wakeup_answer.arm(answer);
    lib().lastError = 0;
    EXPECT_EQ(handshake(Endpoint::serial(1, 1)), 1);
    EXPECT_EQ(lib().lastError, kErrNoWakeAnswer);
    EXPECT_EQ(currentLink(), nullptr);
    EXPECT_EQ(openDescriptorsOf(line.path()), baseline);

    endpoint.terminal().faults().wrong_wakeup_answer.arm(answer);
    EXPECT_EQ(handshake(Endpoint::network("127.0.0.24")), 1);
    EXPECT_EQ(lib().lastError, kErrNoWakeAnswer);
    EXPECT_EQ(currentLink(), nullptr);
  }
}

TEST_F(LinkTest, OldExchangeCarriesItsDataFrame) {
  load();
  auto& line = lineOnCom1({terminal(Gen::OldType, 3)});
  auto& endpoint = lan("127.0.0.25", Gen::OldType);
  const std::uint8_t number[] = {9};
  for (auto [endpointOf, terminal] :
       {std::pair {Endpoint::serial(3, 1), &line.terminal(3)},
        std::pair {Endpoint::network("127.0.0.25"), &endpoint.terminal()}}) {
    SCOPED_TRACE(endpointOf.lan ? "lan" : "serial");
    // Data sent with an old command is stored by the terminal under that command number.
    EXPECT_EQ(oldExchange(endpointOf, 2, kClock), 0);
    EXPECT_EQ(terminal->snapshot().old_command_data.at(2), velsim::Bytes(std::begin(kClock), std::end(kClock)));
    // With nullopt the command runs with no data frame.
    EXPECT_EQ(oldExchange(endpointOf, 13, std::nullopt), 0);  // no data
    EXPECT_EQ(terminal->snapshot().old_commands_run, std::vector<std::uint8_t> {13});

    terminal->faults().refusals.arm(1);
    // A refused command returns 1, and its data is not stored.
    EXPECT_EQ(oldExchange(endpointOf, 4, number), 1);
    EXPECT_EQ(terminal->snapshot().old_command_data.count(4), 0u);
    // An empty span still returns 0.
    EXPECT_EQ(oldExchange(endpointOf, 2, std::span<const std::uint8_t> {}), 0);  // nothing to send
  }
  EXPECT_EQ(currentLink(), nullptr);
  EXPECT_EQ(currentLink(), nullptr);
}

TEST_F(LinkTest, BadAddressesFailWithTheirCodes) {
  load();
  struct Case { const char* ip; std::int32_t error; };
  // Null, empty, host-name, short and trailing-character addresses fail with kErrPingTimeout
  // before any connect. A well-formed address with nobody listening fails with kErrConnect.
  for (Case c : {Case {nullptr, kErrPingTimeout}, Case {"", kErrPingTimeout},
                 Case {"terminal-1", kErrPingTimeout}, Case {"127.0.0", kErrPingTimeout},
                 Case {"127.0.0.26;", kErrPingTimeout}, Case {"127.0.0.26", kErrConnect}}) {
    lib().lastError = 0;
    EXPECT_EQ(handshake(Endpoint::network(c.ip)), 1) << (c.ip ? c.ip : "(null)");
    EXPECT_EQ(lib().lastError, c.error) << (c.ip ? c.ip : "(null)");
    EXPECT_EQ(currentLink(), nullptr);
  }
}
