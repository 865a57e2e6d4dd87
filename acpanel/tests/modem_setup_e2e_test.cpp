// The modem calls against a simulated modem in front of a panel line:
// what the initialisation and dialling put on the line, how the modem's
// answers map to result codes, and texts refused before anything is sent.
// (A modem that never answers a dial costs the full 30-second wait; the
// answers that are no numeric code stand for that path here.)
#include "acpanel/tests/panel_e2e_fixture.h"

namespace acpanel_e2e {
namespace {

using velsim::DialOutcome;

constexpr int kPort = 3;

class ModemSetup : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(openPort(kPort), ACP_OPENED); }

  // The bytes the call put on the line (waiting for `expected` of them).
  Bytes sentBy(const std::function<int()>& call, int code, std::size_t expected) {
    const std::size_t before = line().received().size();
    EXPECT_EQ(call(), code);
    const Bytes all = receivedOnce(line(), before + expected);
    EXPECT_TRUE(lineStaysAt(line(), all.size()));
    return Bytes(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  }

  PanelLine& line() { return com3_.line(); }
  velsim::Modem& modem() { return line().modem(); }

  PanelTestLine com3_{kPort, {panelAt(1)}, PanelLineOptions{.modem = true}};
  CallerBuffer buffer_{kPort, 1};
};

TEST_F(ModemSetup, IniModemSendsAtTheTextAndCarriageReturn) {
  const std::string longest(40, 'Q');  // forty characters, the most taken
  const struct {
    const char* name;
    std::string text;
    std::string sent;
  } cases[] = {
      {"empty: the default", "", "AT&F&C1&K0E0V0&D2S95=1X4F8\r"},
      {"own text", "E0V0&D2", "ATE0V0&D2\r"},
      {"every kind of character", "s7=45%c0&k3Q", "ATs7=45%c0&k3Q\r"},
      {"forty characters", longest, "AT" + longest + "\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes sent = sentBy([&] { return ini_modem(buffer_.data(), c.text.c_str()); }, ACP_SUCCESS, c.sent.size());
    EXPECT_EQ(sent, bytesOf(c.sent));
  }
  EXPECT_EQ(buffer_.head(), "003001");
  EXPECT_TRUE(buffer_.guardIntact());
}

TEST_F(ModemSetup, BadInitTextsAndPortsAreRefusedWithNothingSent) {
  const std::string tooLong(41, 'Q');
  for (const std::string& text : {std::string("E0;V0"), std::string("E0 V0"), std::string("E0\rATH"),
                                  std::string("E0+"), tooLong}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ini_modem(buffer_.data(), text.c_str()), ACP_INVALID);
  }
  for (const char* head : {"004001", "000001", "256001"}) {
    CallerBuffer other(head);
    EXPECT_EQ(ini_modem(other.data(), ""), ACP_INVALID) << head;
    EXPECT_EQ(dial_modem(other.data(), "123"), ACP_INVALID) << head;
    EXPECT_EQ(hang_modem(other.data()), ACP_INVALID) << head;
  }
  EXPECT_TRUE(lineStaysAt(line(), 0));

  // A port text that is no number names the current port (isopened made it 3).
  ASSERT_EQ(isopened(kPort), ACP_PORT_OPEN);
  CallerBuffer current("abc");
  const Bytes sent = sentBy([&] { return ini_modem(current.data(), "E0"); }, ACP_SUCCESS, 5);
  EXPECT_EQ(sent, bytesOf("ATE0\r"));
}

TEST_F(ModemSetup, DialModemMapsTheModemsAnswer) {
  modem().set_outcome("200", DialOutcome::NoCarrier);
  modem().set_outcome("300", DialOutcome::Busy);
  modem().set_outcome("400", DialOutcome::NoAnswer);
  const struct {
    const char* number;
    int code;
  } cases[] = {
      {"200", ACP_WRONG_REPLY}, {"300", ACP_WRONG_REPLY}, {"400", ACP_WRONG_REPLY},
      {"123456789012345", ACP_SUCCESS},  // fifteen characters, the most taken; connects
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const std::string expected = std::string("ATDT") + c.number + "\r";
    const Bytes sent = sentBy([&] { return dial_modem(buffer_.data(), c.number); }, c.code, expected.size());
    EXPECT_EQ(sent, bytesOf(expected));
    EXPECT_EQ(modem().snapshot().connected, c.code == ACP_SUCCESS);
  }
  // Without carrier and DTR lines (a pseudo-terminal) hanging up sends nothing.
  EXPECT_EQ(sentBy([&] { return hang_modem(buffer_.data()); }, ACP_SUCCESS, 0), Bytes{});
}

TEST_F(ModemSetup, BadNumbersAreRefusedWithNothingSent) {
  for (const char* number : {"12\r3", "12;", "1234567890123456"}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(dial_modem(buffer_.data(), number), ACP_INVALID);
  }
  EXPECT_TRUE(lineStaysAt(line(), 0));
  EXPECT_TRUE(modem().snapshot().dialled.empty());
}

// After "V1" the modem answers in words: the initialisation still sees its
// "O", but "CONNECT" is no numeric code.
TEST_F(ModemSetup, AWordAnswerToDiallingIsNoUsableAnswer) {
  EXPECT_EQ(ini_modem(buffer_.data(), "V1"), ACP_SUCCESS);
  EXPECT_EQ(dial_modem(buffer_.data(), "5551234"), ACP_NO_DIAL_ANSWER);
  EXPECT_EQ(modem().snapshot().dialled, std::vector<std::string>{"5551234"});
}

}  // namespace
}  // namespace acpanel_e2e
