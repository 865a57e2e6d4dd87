// Opening and closing the links: the serial and network opens, the login,
// and a control closing the link it opened whatever is selected now.
#include "controls/zx47/tests/control_fixture.h"

namespace zx47test {
namespace {

// Nothing is opened automatically: each test builds its own controls over one shared set of
// scripted links.
class OpenCloseTest : public ::testing::Test {
 protected:
  std::shared_ptr<ZX47VCtrl> newControl() { return std::make_shared<ZX47VCtrl>(links); }
  static std::int32_t errorOf(DZX47V& c) {
    std::int32_t e = -1;
    c.GetLastError(e);
    return e;
  }

  std::shared_ptr<ScriptedLinks> links = std::make_shared<ScriptedLinks>();
};

// The serial open passes the port, modem flag and telephone from the setters, with the 70-byte
// number cut to 63 bytes. A second open of an already open control sends nothing and leaves the
// block size at 256.
TEST_F(OpenCloseTest, SerialOpenPassesPortModemAndTelephone) {
  auto control = newControl();
  control->setCommPort(4);
  control->setUsingModem(true);
  control->setTelNumber(std::string(70, '7'));
  ASSERT_TRUE(control->OpenCommPort(1));
  ASSERT_EQ(links->log.size(), 1u);
  const Call& open = links->log[0];
  EXPECT_EQ(open.link, LinkKind::serial);
  EXPECT_EQ(open.settings.serialPort, 4);
  EXPECT_TRUE(open.settings.usingModem);
  EXPECT_EQ(open.settings.telephone, std::string(63, '7'));
  EXPECT_TRUE(links->state.serialOpen);

  // A second open contacts nothing.
  ASSERT_TRUE(control->OpenCommPort(1));
  EXPECT_EQ(links->log.size(), 1u);
  EXPECT_EQ(links->state.blockSize, 256);
}

TEST_F(OpenCloseTest, FailedSerialOpenGivesError1) {
  auto control = newControl();
  // Setting opens to false makes the serial open fail, which gives kErrLinkNotOpen and leaves the
  // open flag clear.
  links->serial.opens = false;
  EXPECT_FALSE(control->OpenCommPort(1));
  EXPECT_EQ(errorOf(*control), kErrLinkNotOpen);
  EXPECT_FALSE(links->state.serialOpen);
}

// SetIPAddress selects the network, after which CommPort reads 0. The open connects to the host
// and port, then logs in with 0x80, carrying the password 4321 and the machine given to
// OpenCommPort. The login raises the shared block size to 1024.
TEST_F(OpenCloseTest, NetworkOpenLogsInWithThePassword) {
  auto control = newControl();
  ASSERT_TRUE(control->SetIPAddress("127.0.0.9", 5005, 4321));
  EXPECT_EQ(control->CommPort(), 0);
  ASSERT_TRUE(control->OpenCommPort(2));
  ASSERT_EQ(links->log.size(), 2u);
  EXPECT_EQ(links->log[0].op, Op::open);
  EXPECT_EQ(links->log[0].settings.host, "127.0.0.9");
  EXPECT_EQ(links->log[0].settings.networkPort, 5005);
  EXPECT_EQ(links->log[1].code, 0x80);
  EXPECT_EQ(links->log[1].param, 4321u);
  EXPECT_EQ(links->log[1].machine, 2);
  EXPECT_TRUE(links->state.networkOpen);
  EXPECT_EQ(links->state.blockSize, 1024);
}

// A refused or silent login makes three entries (open, login and close), leaving the flag clear
// and the block size at 256.
TEST_F(OpenCloseTest, RefusedOrUnansweredLoginClosesTheConnection) {
  for (const Reply& login : {refused(), silent()}) {
    auto control = newControl();
    control->SetIPAddress("127.0.0.9", 5005, 1);
    links->log.clear();
    links->network.once[0x80].push_back(login);
    EXPECT_FALSE(control->OpenCommPort(1));
    EXPECT_EQ(errorOf(*control), kErrLinkNotOpen);
    ASSERT_EQ(links->log.size(), 3u);
    EXPECT_EQ(links->log[2].op, Op::close);
    EXPECT_FALSE(links->state.networkOpen);
    EXPECT_EQ(links->state.blockSize, 256);
  }
}

// The network open waits at least 500 ms between connect and login, and between a refused login
// and the close. After a network close, CloseCommPort takes at least 40 ms more before it returns.
TEST_F(OpenCloseTest, NetworkPausesAroundTheLoginAndAfterTheClose) {
  auto control = newControl();
  control->SetIPAddress("127.0.0.9", 5005, 1);
  links->network.once[0x80].push_back(refused());
  EXPECT_FALSE(control->OpenCommPort(1));
  ASSERT_EQ(links->log.size(), 3u);
  EXPECT_GE(msBetween(links->log[0].at, links->log[1].at), 500);  // connect, then login
  EXPECT_GE(msBetween(links->log[1].at, links->log[2].at), 500);  // refused, then close

  links->log.clear();
  ASSERT_TRUE(control->OpenCommPort(1));
  EXPECT_GE(msBetween(links->log[0].at, links->log[1].at), 500);
  control->CloseCommPort();
  ASSERT_EQ(links->log.back().op, Op::close);
  EXPECT_GE(msBetween(links->log.back().at), 40);
}

// Close follows the link this control opened. After opening serial and then selecting the network,
// the close still ends the serial link; setCommPort(1) then selects serial again.
TEST_F(OpenCloseTest, CloseEndsTheLinkThisControlOpenedNotTheOneSelectedNow) {
  auto control = newControl();
  ASSERT_TRUE(control->OpenCommPort(1));
  control->SetIPAddress("127.0.0.9", 5005, 0);
  links->log.clear();
  control->CloseCommPort();
  ASSERT_EQ(links->log.size(), 1u);
  EXPECT_EQ(links->log[0].link, LinkKind::serial);
  EXPECT_EQ(links->log[0].op, Op::close);
  EXPECT_FALSE(links->state.serialOpen);
  // A second close does nothing.
  control->CloseCommPort();
  EXPECT_EQ(links->log.size(), 1u);
  // Back on serial the port opens again.
  control->setCommPort(1);
  EXPECT_TRUE(control->OpenCommPort(1));
  EXPECT_EQ(links->log.back().op, Op::open);
}

// The open flags are shared, so the second control's close clears serialOpen for both. The first
// control's command then fails, and its next open really reopens the port; the second control, no
// longer open itself, then closes nothing.
TEST_F(OpenCloseTest, AnotherControlsCloseEndsTheLinkForAll) {
  auto first = newControl();
  auto second = newControl();
  ASSERT_TRUE(first->OpenCommPort(1));
  ASSERT_TRUE(second->OpenCommPort(1));
  second->CloseCommPort();
  EXPECT_FALSE(first->EnableDevice(1, true));
  EXPECT_EQ(errorOf(*first), kErrLinkNotOpen);
  // The first control no longer counts as open: its open reopens the port.
  links->log.clear();
  ASSERT_TRUE(first->OpenCommPort(1));
  ASSERT_EQ(links->log.size(), 1u);
  EXPECT_EQ(links->log[0].op, Op::open);
  // The second's link flag was cleared with its close; its close is a no-op.
  second->CloseCommPort();
  EXPECT_TRUE(links->state.serialOpen);
}

// CloseCommPort keeps the last error, here kErrInvalidArgument from backup 5.
TEST_F(OpenCloseTest, CloseLeavesTheErrorCodeAlone) {
  auto control = newControl();
  ASSERT_TRUE(control->OpenCommPort(1));
  EXPECT_FALSE(control->DeleteEnrollData(1, 1, 1, 5));
  control->CloseCommPort();
  EXPECT_EQ(errorOf(*control), kErrInvalidArgument);
}

}  // namespace
}  // namespace zx47test
