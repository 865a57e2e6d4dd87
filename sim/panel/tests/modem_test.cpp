// The modem in front of a line of panels: command mode, data mode and the
// carrier lost in the middle of a reply.
#include <gtest/gtest.h>

#include "session_fixture.h"

namespace velsim::panels::testing {
namespace {

using namespace std::chrono_literals;
namespace w = wire;

Bytes text(std::string_view t) { return Bytes(t.begin(), t.end()); }

class ModemTest : public PanelSessionTest {
 protected:
  std::shared_ptr<Modem> modem = std::make_shared<Modem>(ModemTiming{0ms, 200ms});
  void SetUp() override {
    session = std::make_unique<LineSession>(std::vector{newer, older}, "modem line", speaker, modem, 0ms);
  }
  Bytes say(std::string_view t) { return feed(text(t)); }
};

TEST_F(ModemTest, CommandLinesAnswerWithResultCodes) {
  EXPECT_EQ(say("AT&F&C1&K0E0V0&D2S95=1X4F8\r"), text("0\r"));
  // Bytes before "AT", an "A" among them, begin no command line.
  EXPECT_EQ(say("xA\x81" "AT\r"), text("0\r"));
  // The command line holds 40 characters after "AT"; more answer ERROR and are not taken.
  EXPECT_EQ(say("AT" + std::string(40, 'Q') + "\r"), text("0\r"));
  EXPECT_EQ(say("AT" + std::string(41, 'S') + "\r"), text("4\r"));
  EXPECT_EQ(ask(1, w::kPoll), Bytes{}) << "a panel answered before the call";
  modem->set_outcome("555", DialOutcome::Busy);
  modem->set_outcome("556", DialOutcome::NoAnswer);
  modem->set_outcome("557", DialOutcome::NoCarrier);
  modem->set_outcome("558", DialOutcome::Silent);
  modem->set_outcome("559", DialOutcome::NoDialtone);
  EXPECT_EQ(say("ATDT559\r"), text("6\r"));
  EXPECT_EQ(say("ATDT555\r"), text("7\r"));
  EXPECT_EQ(say("ATDT556\r"), text("8\r"));
  EXPECT_EQ(say("ATDT557\r"), text("3\r"));
  EXPECT_EQ(say("ATDT558\r"), Bytes{});
  EXPECT_EQ(say("ATV1\r"), text("\r\nOK\r\n"));
  EXPECT_EQ(say("junk\r"), Bytes{});
  EXPECT_EQ(say("ATH\r"), text("\r\nOK\r\n"));
  const auto s = modem->snapshot();
  EXPECT_FALSE(s.connected);
  EXPECT_EQ(s.dialled, (std::vector<std::string>{"559", "555", "556", "557", "558"}));
  EXPECT_EQ(s.init_strings, (std::vector<std::string>{"&F&C1&K0E0V0&D2S95=1X4F8", "", std::string(40, 'Q'), "V1"}));
}

TEST_F(ModemTest, DataModePassesPanelBytesUntilEscapeOrHangUp) {
  EXPECT_EQ(say("AT"), Bytes{});
  EXPECT_EQ(say("DT0123\r"), text("1\r"));
  EXPECT_TRUE(modem->snapshot().connected);
  EXPECT_EQ(ask(1, w::kPoll), good(1, w::kPoll, {0}));

  // "+++" inside a frame is data; after a guard gap, and followed by one, it escapes.
  const auto now = std::chrono::steady_clock::now();
  modem->take(text("+++"), now + 1s);
  EXPECT_TRUE(modem->escape_waiting());
  EXPECT_TRUE(modem->tick(now + 1s + 100ms).empty());
  EXPECT_EQ(modem->tick(now + 1s + 250ms).joined(), text("0\r"));
  EXPECT_TRUE(modem->snapshot().connected);
  EXPECT_EQ(ask(1, w::kPoll), Bytes{}) << "panel bytes passed in command mode";
  EXPECT_EQ(say("ATO\r"), text("1\r"));
  EXPECT_EQ(ask(1, w::kPoll), good(1, w::kPoll, {0}));
  modem->take(text("+++"), now + 2s);
  modem->tick(now + 3s);
  EXPECT_EQ(say("ATH0\r"), text("0\r"));
  EXPECT_FALSE(modem->snapshot().connected);
}

TEST_F(ModemTest, CarrierLostInTheMiddleOfAReply) {
  say("ATDT1\r");
  modem->no_carrier().arm(4);
  Bytes expected = good(1, w::kVersion, {0x21});
  expected.resize(4);
  append(expected, text("3\r"));
  EXPECT_EQ(ask(1, w::kVersion), expected);
  const auto s = modem->snapshot();
  EXPECT_FALSE(s.connected);
  EXPECT_TRUE(s.command_mode);
  const auto dropped = s.dropped_bytes;
  EXPECT_EQ(ask(1, w::kSetDoorRelayTime, {9}), Bytes{});
  EXPECT_EQ(newer->snapshot().door_relay_time, 5);
  EXPECT_GT(modem->snapshot().dropped_bytes, dropped);
}

}  // namespace
}  // namespace velsim::panels::testing
