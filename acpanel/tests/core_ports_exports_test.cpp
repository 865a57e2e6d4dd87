/*
 * Checks opening and closing ports through open, com_set, closecomm and isopened over
 * pseudo-terminal peers. Ports are named by a number or by a three-character text. pollOnce proves
 * that a port works by scripting one poll reply with a chosen state and calling polling. The tests
 * cover reopening, texts out of range, devices that are not terminals, and two ports staying
 * independent.
 */
#include <fstream>

#include "acpanel/tests/pty_peer.h"

namespace {

using namespace acpanel_test;

class Ports : public PtyPeerTest {};

constexpr std::uint8_t kAddress = 3;

// One poll answered with state `state`; the call's code.
int pollOnce(PtyPeer& peer, int port, std::uint8_t state, std::string* text = nullptr) {
  // 6 is the length of a poll request.
  peer.script({PtyPeer::Step::answer(6, panelReply(kAddress, 0xFF, {state}))});
  std::string buffer = callerBuffer(port, kAddress);
  const int code = polling(buffer.data());
  peer.requests();
  // FF, the eight bit letters and the final letter.
  if (text != nullptr) *text = buffer.substr(6, 11);
  return code;
}

TEST_F(Ports, OpenCloseAndReopen) {
  PtyPeer& peer = mapPeer(4);
  EXPECT_EQ(isopened(4), ACP_PORT_NOT_OPEN);
  EXPECT_EQ(open(4), ACP_OPENED);
  EXPECT_EQ(isopened(4), ACP_PORT_OPEN);
  EXPECT_EQ(isopened(256 + 4), ACP_PORT_OPEN);  // only the low byte counts
  // Opening an open port opens it afresh.
  EXPECT_EQ(open(4), ACP_OPENED);
  std::string text = portText(4);
  EXPECT_EQ(closecomm(text.data()), ACP_CLOSED);
  EXPECT_EQ(isopened(4), ACP_PORT_NOT_OPEN);
  EXPECT_EQ(closecomm(text.data()), ACP_CLOSED);  // not open: closed all the same
  // Released on close: the exclusive device opens again and talks.
  EXPECT_EQ(open(4), ACP_OPENED);
  EXPECT_EQ(pollOnce(peer, 4, 0x00), ACP_SUCCESS);
}

TEST_F(Ports, PortTextsOutsideTheRangeAreRefused) {
  mapPeer(1);
  const struct {
    const char* text;
    int open;
    int close;
  } cases[] = {
      {"000", ACP_OPEN_FAILED, ACP_CLOSE_FAILED},
      {"256", ACP_OPEN_FAILED, ACP_CLOSE_FAILED},
      {"abc", ACP_OPEN_FAILED, ACP_CLOSE_FAILED},
      {"1xy", ACP_OPENED, ACP_CLOSED},  // port 1
  };
  // "1xy" opens and closes port 1 by its leading digit; the other texts fail both ways, and port 0
  // stays closed.
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(com_set(text.data()), c.open) << c.text;
    EXPECT_EQ(closecomm(text.data()), c.close) << c.text;
  }
  EXPECT_EQ(isopened(0), ACP_PORT_NOT_OPEN);
}

TEST_F(Ports, DevicesThatCannotServeAsAPortStayClosed) {
  // A missing path and a regular file: neither can be opened as a port.
  mapPath(5, (home_ / "no-such-device").string());
  std::ofstream(home_ / "plain.txt") << "not a terminal";
  mapPath(6, (home_ / "plain.txt").string());
  for (int port : {5, 6}) {
    EXPECT_EQ(open(port), ACP_OPEN_FAILED) << port;
    EXPECT_EQ(isopened(port), ACP_PORT_NOT_OPEN) << port;
  }
}

TEST_F(Ports, ClosingOrReopeningOnePortLeavesTheOtherWorking) {
  PtyPeer& first = openPeer(2);
  PtyPeer& second = openPeer(9);
  std::string text;
  // State 0x81 gives FFBAAAAAABD. Port 9 must keep answering after port 2 closes and again after
  // port 2 reopens.
  ASSERT_EQ(pollOnce(second, 9, 0x81, &text), ACP_SUCCESS);

  std::string port2 = portText(2);
  EXPECT_EQ(closecomm(port2.data()), ACP_CLOSED);
  EXPECT_EQ(isopened(9), ACP_PORT_OPEN);
  EXPECT_EQ(pollOnce(second, 9, 0x81, &text), ACP_SUCCESS);
  EXPECT_EQ(text, "FFBAAAAAABD");

  EXPECT_EQ(open(2), ACP_OPENED);
  EXPECT_EQ(pollOnce(second, 9, 0xFE, &text), ACP_SUCCESS);
  EXPECT_EQ(text, "FFBBBBBBBAC");
  EXPECT_EQ(pollOnce(first, 2, 0x00), ACP_SUCCESS);
}

}  // namespace
