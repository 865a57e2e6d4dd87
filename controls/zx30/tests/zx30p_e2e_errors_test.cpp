// What the control refuses before any exchange, the error of each closed
// link, and terminal initialisation, where only the third of the three
// steps decides.
#include <functional>

#include "controls/zx30/tests/zx30p_e2e_fixture.h"

namespace zx30e2e {
namespace {

// A terminal sits on the line, but nothing is opened, so each call must fail on the link check.
TEST_F(Zx30pE2e, ClosedLinksGiveTheirOwnErrors) {
  auto& line = home.add_zx30p_line(1, {fp::make_zx30p(1, 3)});
  struct Case {
    const char* what;
    std::function<bool()> call;
    std::int32_t serial, network;
  };
  std::string name;
  // Command and record-read calls report the serial error while no address is set. The name and
  // on-line calls report the network error in both phases.
  const Case cases[] {
      {"command", [&] { return control->EnableDevice(1, true); }, zx::kErrSerialNotOpen, zx::kErrNetworkNotOpen},
      {"record read", [&] { return control->ReadAllGLogData(1); }, zx::kErrSerialNotOpen, zx::kErrNetworkNotOpen},
      {"name write", [&] { return control->SetUserName(1, 1, 0, "Li"); }, zx::kErrNetworkNotOpen,
       zx::kErrNetworkNotOpen},
      {"name read", [&] { return control->GetUserName(1, 1, 0, &name); }, zx::kErrNetworkNotOpen,
       zx::kErrNetworkNotOpen},
      {"on-line start", [&] { return control->GetGLogDataOnlineStart(1); }, zx::kErrNetworkNotOpen,
       zx::kErrNetworkNotOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.call());
    EXPECT_EQ(lastError(), c.serial);
  }
  // Setting an address only selects the network link; it opens nothing, so every call now reports
  // the network error.
  ASSERT_TRUE(control->SetIPAddress("127.0.23.45", fp::kDefaultPort));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.call());
    EXPECT_EQ(lastError(), c.network);
  }
  // None of the refused calls reached the line.
  EXPECT_EQ(line.packets().size(), 0u);
}

TEST_F(Zx30pE2e, BadDeviceKindsAndAddressesOpenNothing) {
  auto& line = home.add_zx30p_line(1, {fp::make_zx30p(1, 3)});
  // DeviceKinds outside 1-4 are refused, and no serial link is left open.
  for (const std::int32_t kind : {0, 5, -1}) {
    SCOPED_TRACE(kind);
    EXPECT_FALSE(control->OpenCommPort(kind));
    EXPECT_EQ(lastError(), zx::kErrInvalidArgument);
    EXPECT_FALSE(control->EnableDevice(1, true));
    EXPECT_EQ(lastError(), zx::kErrSerialNotOpen);
  }
  EXPECT_EQ(line.packets().size(), 0u);

  // A 300-character address and an empty one are both refused. Neither changes CommPort.
  EXPECT_FALSE(control->SetIPAddress(std::string(300, '1'), fp::kDefaultPort));
  EXPECT_EQ(lastError(), zx::kErrInvalidArgument);
  EXPECT_FALSE(control->SetIPAddress("", fp::kDefaultPort));
  EXPECT_EQ(lastError(), zx::kErrInvalidArgument);
  EXPECT_EQ(control->CommPort(), 1);
  // The serial line is still the one opened.
  ASSERT_TRUE(control->OpenCommPort(3));
  EXPECT_TRUE(control->EnableDevice(1, true));
  EXPECT_EQ(packetsOf(line.packets(), wire::kEnableDevice).size(), 1u);
}

TEST_F(Zx30pE2e, InitKeeperSendsThreeStepsAndTheThirdDecides) {
  // Serial link, kind 3; the host number is not used on the serial link.
  auto& t = connect({Link::serial, 3}, 0);
  struct Case {
    const char* what;
    unsigned refusals;  // of the steps, from the first
    int stageBefore;    // the terminal's own progress through the steps
    bool result;
  };
  const Case cases[] {{"steps 1 and 2 refused, 3 accepted", 2, 2, true},
                      {"all refused", fp::kAlways, 0, false},
                      {"none refused", 0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Refilled before each case, so the check on whether enrolments were cleared has something to
    // see.
    t.fill(3, 3);
    t.modify([&](fp::Zx30pState& s) { s.initialise_stage = c.stageBefore; });
    // Arms refusals of the initialise command for the case's count of steps, counted from the
    // first.
    t.faults().refusal.arm(7, c.refusals, wire::kInitialise);
    packets().clear();
    EXPECT_EQ(control->InitKeeper(1), c.result);
    EXPECT_EQ(lastError(), c.result ? zx::kErrSuccess : zx::kErrRefused);
    const auto steps = packetsOf(packets(), wire::kInitialise);
    // All three steps go out in every case, even after the earlier ones are refused.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ((std::vector<std::uint32_t>{steps[0].param, steps[1].param, steps[2].param}),
              (std::vector<std::uint32_t>{1, 2, 3}));
    // Enrolments are gone exactly when the call reports success.
    EXPECT_EQ(t.snapshot().enrolments.empty(), c.result);
    // Disarmed so that the next case starts with no refusals.
    t.faults().refusal.arm(0, 0);
  }
}

}  // namespace
}  // namespace zx30e2e
