// Opening, closing and naming ports through the exports, against simulated
// panel lines: which ports open, what a buffer whose port or address is
// wrong leaves on the line (nothing), and two lines open side by side.
#include <fstream>

#include "acpanel/tests/panel_e2e_fixture.h"

namespace acpanel_e2e {
namespace {

const Bytes kPollOne = panelFrame(1, 0xFF);

void setPollState(PanelDevice& panel, std::uint8_t state) {
  panel.modify([state](PanelState& s) { s.poll_state = state; });
}

TEST(LinkPorts, AnyMappedPortFromOneTo255OpensClosesAndOpensAgain) {
  PanelTestLines lines({{1, {panelAt(1)}}, {255, {panelAt(1)}}});
  for (int port : {1, 255}) {
    SCOPED_TRACE(port);
    EXPECT_EQ(isopened(port), ACP_PORT_NOT_OPEN);
    EXPECT_EQ(openPort(port), ACP_OPENED);
    EXPECT_EQ(isopened(port), ACP_PORT_OPEN);
    // Opening an open port closes it first (the device is opened exclusively).
    EXPECT_EQ(openPort(port), ACP_OPENED);

    CallerBuffer poll(port, 1);
    EXPECT_EQ(polling(poll.data()), ACP_SUCCESS);
    EXPECT_EQ(receivedOnce(lines.line(static_cast<unsigned>(port)), kPollOne.size()), kPollOne);

    EXPECT_EQ(closePort(port), ACP_CLOSED);
    EXPECT_EQ(isopened(port), ACP_PORT_NOT_OPEN);
    EXPECT_EQ(closePort(port), ACP_CLOSED) << "a port that is not open closes with K as well";
    EXPECT_EQ(openPort(port), ACP_OPENED);
    EXPECT_EQ(isopened(port), ACP_PORT_OPEN);
  }
  EXPECT_EQ(isopened(2), ACP_PORT_NOT_OPEN);
}

TEST(LinkPorts, PortsOutsideTheRangeOrWithoutADeviceDoNotOpen) {
  PanelTestLine com3(3, {panelAt(1)});
  {
    // COM9 names no device; COM10 names a file that is no terminal; COM200
    // has no key, so its default device (ttyS199) stands for it.
    std::ofstream ini(com3.home().ini_path(), std::ios::app);
    ini << "COM9=" << com3.home().folder() << "/no-such-line\n"
        << "COM10=" << com3.home().ini_path() << "\n";
  }
  for (const char* head : {"000001", "256001", "xyz001", "009001", "010001", "200001"}) {
    SCOPED_TRACE(head);
    CallerBuffer buffer(head);
    EXPECT_EQ(com_set(buffer.data()), ACP_OPEN_FAILED);
    EXPECT_EQ(buffer.head(), head);
  }
  for (int port : {9, 10, 200}) EXPECT_EQ(isopened(port), ACP_PORT_NOT_OPEN) << port;
  for (const char* head : {"000001", "256001"}) {
    CallerBuffer buffer(head);
    EXPECT_EQ(closecomm(buffer.data()), ACP_CLOSE_FAILED) << head;
  }
  EXPECT_EQ(com3.line().received().size(), 0u);
}

// Every panel call checks its port and address before it writes anything.
TEST(LinkPorts, ABadPortOrAddressIsRefusedWithNothingOnTheLine) {
  PanelTestLine com3(3, {panelAt(1)});
  ASSERT_EQ(openPort(3), ACP_OPENED);
  const struct {
    const char* call;
    int (*run)(char*);
  } calls[] = {{"polling", polling}, {"rst_alarm", rst_alarm}, {"req_time", req_time}};
  const char* heads[] = {
      "003129",  // address above 128
      "003999",  // likewise
      "0031x1",  // address with a non-digit
      "003 01",  // likewise
      "004001",  // port not open
      "000001",  // no such port
      "256001",  // likewise
      "x03001",  // no port digits
  };
  for (const auto& call : calls) {
    for (const char* head : heads) {
      SCOPED_TRACE(std::string(call.call) + " " + head);
      CallerBuffer buffer(head);
      EXPECT_EQ(call.run(buffer.data()), ACP_INVALID);
      EXPECT_EQ(buffer.head(), head);
      EXPECT_EQ(buffer.result(), kBlankResult);
      EXPECT_TRUE(buffer.guardIntact());
    }
  }
  EXPECT_TRUE(lineStaysAt(com3.line(), 0));
}

TEST(LinkPorts, PortDigitsEndAtTheFirstNonDigit) {
  PanelTestLine com7(7, {panelAt(1)});
  CallerBuffer open("7xy001");
  ASSERT_EQ(com_set(open.data()), ACP_OPENED);
  EXPECT_EQ(isopened(7), ACP_PORT_OPEN);

  CallerBuffer poll("7xy001");
  EXPECT_EQ(polling(poll.data()), ACP_SUCCESS);
  EXPECT_EQ(poll.result(), padded("FFAAAAAAAAD"));
  EXPECT_EQ(poll.head(), "7xy001");
  EXPECT_EQ(receivedOnce(com7.line(), kPollOne.size()), kPollOne);
}

TEST(LinkPorts, TwoOpenPortsWorkIndependentlyAlsoAcrossAReopen) {
  PanelTestLines lines({{3, {panelAt(1)}}, {4, {panelAt(1)}}});
  PanelLine& com3 = lines.line(3);
  PanelLine& com4 = lines.line(4);
  // The same address on both lines; only the state tells them apart.
  setPollState(com3.panel(1), 0x01);
  setPollState(com4.panel(1), 0x80);
  ASSERT_EQ(openPort(3), ACP_OPENED);
  ASSERT_EQ(openPort(4), ACP_OPENED);

  const auto pollOn = [](int port) {
    CallerBuffer buffer(port, 1);
    const int code = polling(buffer.data());
    return code == ACP_SUCCESS ? buffer.result() : std::string(1, static_cast<char>(code));
  };
  const std::string three = padded("FFAAAAAAABD");
  const std::string four = padded("FFBAAAAAAAD");

  EXPECT_EQ(pollOn(3), three);
  EXPECT_EQ(pollOn(4), four);
  EXPECT_EQ(pollOn(3), three);
  EXPECT_EQ(receivedOnce(com3, 2 * kPollOne.size()), repeated(kPollOne, 2));
  EXPECT_EQ(receivedOnce(com4, kPollOne.size()), kPollOne);

  ASSERT_EQ(closePort(3), ACP_CLOSED);
  EXPECT_EQ(pollOn(4), four);
  EXPECT_EQ(pollOn(3), "V");
  EXPECT_EQ(isopened(4), ACP_PORT_OPEN);

  ASSERT_EQ(openPort(3), ACP_OPENED);
  EXPECT_EQ(pollOn(3), three);
  EXPECT_EQ(pollOn(4), four);
  EXPECT_EQ(receivedOnce(com3, 3 * kPollOne.size()), repeated(kPollOne, 3));
  EXPECT_EQ(receivedOnce(com4, 3 * kPollOne.size()), repeated(kPollOne, 3));
  EXPECT_TRUE(lineStaysAt(com3, 3 * kPollOne.size()));
}

}  // namespace
}  // namespace acpanel_e2e
