// Polling through the exports against simulated panels: the frame on the
// wire, the state letters, several panels on one line, and how often a
// request goes out when nobody answers.
#include "acpanel/tests/panel_e2e_fixture.h"

namespace acpanel_e2e {
namespace {

constexpr int kPort = 3;

// Changes the simulated panel's poll state through modify.
void setPollState(PanelDevice& panel, std::uint8_t state) {
  panel.modify([state](PanelState& s) { s.poll_state = state; });
}

TEST(LinkPolling, StateBitsReadFromBit7DownThenAllClearOrNot) {
  PanelTestLine com3(kPort, {panelAt(17)});
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  // 0x5A is 01011010, which reads ABABBABA from bit 7 down, followed by D.
  const struct {
    std::uint8_t state;
    const char* text;
  } cases[] = {
      {0x00, "FFAAAAAAAAD"}, {0x01, "FFAAAAAAABD"}, {0x80, "FFBAAAAAAAD"}, {0x5A, "FFABABBABAD"},
      {0xFD, "FFBBBBBBABD"}, {0xFE, "FFBBBBBBBAC"}, {0xFF, "FFBBBBBBBBC"},
  };
  // For address 17: three 0x81 bytes, the address, the poll command 0xFF and a closing byte, here
  // 0xFF.
  const Bytes request = panelFrame(17, 0xFF);
  ASSERT_EQ(request, (Bytes{0x81, 0x81, 0x81, 17, 0xFF, 0xFF}));
  // A running count of request bytes. After each poll the line must hold exactly that many bytes,
  // all copies of the request, so no attempt was repeated.
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.state));
    setPollState(com3.panel(17), c.state);
    CallerBuffer buffer(kPort, 17);
    EXPECT_EQ(polling(buffer.data()), ACP_SUCCESS);
    EXPECT_EQ(buffer.result(), padded(c.text));
    EXPECT_EQ(buffer.head(), "003017");
    EXPECT_TRUE(buffer.guardIntact());
    sent += request.size();
    EXPECT_EQ(receivedOnce(com3.line(), sent), repeated(request, sent / request.size()));
  }
}

TEST(LinkPolling, OnlyTheAddressedPanelOfASharedLineAnswers) {
  // Panels 1, 2 and 128 share the line. Each answers only its own address, and the line ends with
  // the four requests in order and nothing after them.
  PanelTestLine com3(kPort, {panelAt(1), panelAt(2), panelAt(128)});
  setPollState(com3.panel(1), 0x01);
  setPollState(com3.panel(2), 0xFE);
  setPollState(com3.panel(128), 0xA5);
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  const struct {
    int address;
    const char* text;
  } cases[] = {{2, "FFBBBBBBBAC"}, {128, "FFBABAABABD"}, {1, "FFAAAAAAABD"}, {2, "FFBBBBBBBAC"}};
  Bytes expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    CallerBuffer buffer(kPort, c.address);
    EXPECT_EQ(polling(buffer.data()), ACP_SUCCESS);
    EXPECT_EQ(buffer.result(), padded(c.text));
    const Bytes request = panelFrame(static_cast<std::uint8_t>(c.address), 0xFF);
    expected.insert(expected.end(), request.begin(), request.end());
  }
  EXPECT_EQ(receivedOnce(com3.line(), expected.size()), expected);
  EXPECT_TRUE(lineStaysAt(com3.line(), expected.size()));
}

// The waits for silence, grouped: only the poll is repeated.
TEST(LinkPolling, SilenceRepeatsThePollThreeTimesAndEveryOtherRequestNever) {
  PanelTestLine com3(kPort, {panelAt(1), panelAt(2)});
  ASSERT_EQ(openPort(kPort), ACP_OPENED);
  PanelLine& line = com3.line();

  // An address no panel on the line has.
  CallerBuffer nobody(kPort, 5);
  // Address 5 gets three poll frames and then ACP_NO_REPLY, with a blank result.
  EXPECT_EQ(polling(nobody.data()), ACP_NO_REPLY);
  EXPECT_EQ(nobody.result(), kBlankResult);
  const Bytes threePolls = repeated(panelFrame(5, 0xFF), 3);
  EXPECT_EQ(receivedOnce(line, threePolls.size()), threePolls);
  EXPECT_TRUE(lineStaysAt(line, threePolls.size(), 250ms)) << "no fourth attempt";

  // A panel that hears but stays silent: one poll answered after two silent ones.
  line.received().clear();
  // Panel 2 ignores its next two requests, so the third attempt gets the answer.
  com3.panel(2).faults().silence.arm(2);
  CallerBuffer third(kPort, 2);
  EXPECT_EQ(polling(third.data()), ACP_SUCCESS);
  EXPECT_EQ(third.result(), padded("FFAAAAAAAAD"));
  EXPECT_EQ(receivedOnce(line, threePolls.size()), repeated(panelFrame(2, 0xFF), 3));

  // Queries and settings go out once.
  com3.panel(1).faults().silence.arm(kAlways);
  const struct {
    const char* name;
    int (*run)(char*);
    std::uint8_t command;
  } once[] = {{"req_time", req_time, 0xED}, {"rst_alarm", rst_alarm, 0xC8}};
  for (const auto& c : once) {
    SCOPED_TRACE(c.name);
    line.received().clear();
    CallerBuffer buffer(kPort, 1);
    EXPECT_EQ(c.run(buffer.data()), ACP_NO_REPLY);
    EXPECT_EQ(buffer.result(), kBlankResult);
    const Bytes request = panelFrame(1, c.command);
    EXPECT_EQ(receivedOnce(line, request.size()), request);
    // 250 ms of quiet after the single request shows it was not repeated.
    EXPECT_TRUE(lineStaysAt(line, request.size(), 250ms));
  }
}

}  // namespace
}  // namespace acpanel_e2e
