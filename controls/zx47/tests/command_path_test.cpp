// The common path: link selection, refusal while the link is closed, the
// error each kind of failure gives, time-outs by link and the block size.
#include <functional>

#include "controls/zx47/tests/control_fixture.h"

namespace zx47test {
namespace {

// One row per terminal method: code is the exchange the scripted link is told to answer, and
// failureError is what the method reports when that exchange gets no usable reply.
struct MethodCase {
  const char* name;
  std::uint8_t code;          // the exchange that is made to fail
  std::int32_t failureError;  // what no usable reply gives
  std::function<bool(DZX47V&)> call;
};

std::vector<MethodCase> methodCases() {
  // The out-arguments are static so the lambdas, which capture them by reference, stay valid after
  // the vector is returned; their values are never checked.
  static std::int32_t v = 0, a = 0, b = 0, c = 0, d = 0, e = 0;
  static std::array<std::int32_t, 6> bells {};
  return {
      {"EnableDevice", 0x81, kErrCommandFailed, [](DZX47V& x) { return x.EnableDevice(3, true); }},
      {"GetDeviceStatus", 0xB4, kErrCommandFailed, [&](DZX47V& x) { return x.GetDeviceStatus(3, 2, v); }},
      {"GetDeviceInfo", 0xB0, kErrReadFailed, [&](DZX47V& x) { return x.GetDeviceInfo(3, 4, v); }},
      {"GetDoorStatus", 0xD0, kErrReadFailed, [&](DZX47V& x) { return x.GetDoorStatus(3, v); }},
      {"SetDoorStatus", 0xD1, kErrCommandFailed, [](DZX47V& x) { return x.SetDoorStatus(3, 1); }},
      {"GetDeviceTime", 0xB2, kErrReadFailed,
       [&](DZX47V& x) { return x.GetDeviceTime(3, v, a, b, c, d, e); }},
      {"SetDeviceTime", 0xB3, kErrCommandFailed, [](DZX47V& x) { return x.SetDeviceTime(3); }},
      {"GetBellTime", 0xC5, kErrReadFailed, [&](DZX47V& x) { return x.GetBellTime(3, v, bells); }},
      {"SetBellTime", 0xC6, kErrCommandFailed, [&](DZX47V& x) { return x.SetBellTime(3, 2, bells); }},
      {"PowerOffDevice", 0x82, kErrCommandFailed, [](DZX47V& x) { return x.PowerOffDevice(3); }},
      {"EmptyGeneralLogData", 0xA8, kErrCommandFailed, [](DZX47V& x) { return x.EmptyGeneralLogData(3); }},
      {"DeleteEnrollData", 0x93, kErrCommandFailed, [](DZX47V& x) { return x.DeleteEnrollData(3, 7, 1, 0); }},
  };
}

using CommandPathTest = ControlTest;

// Each method meets three replies in turn. Silence gives the method's own failure error. A refusal
// gives kErrRefused whatever its value, 9 here. An acceptance gives kErrSuccess, and its 24 bytes
// of ones are enough data for the bell block of GetBellTime.
TEST_F(CommandPathTest, EachOutcomeGivesItsErrorCode) {
  for (const MethodCase& m : methodCases()) {
    SCOPED_TRACE(m.name);
    struct Outcome { Reply reply; bool result; std::int32_t error; };
    for (const Outcome& o : {Outcome {silent(), false, m.failureError}, Outcome {refused(9), false, kErrRefused},
                             Outcome {accepted(1, std::vector<std::uint8_t>(24, 1)), true, kErrSuccess}}) {
      // A once entry answers a single exchange with that code, so each outcome is spent by its own
      // call and the next call meets the next outcome.
      links->serial.once[m.code].push_back(o.reply);
      EXPECT_EQ(m.call(*control), o.result);
      EXPECT_EQ(lastError(), o.error);
    }
  }
}

// This control is never opened, so every method must stop at the closed link with kErrLinkNotOpen
// before any exchange reaches either link.
TEST(CommandPathClosed, EveryTerminalMethodGivesError1AndSendsNothing) {
  auto links = std::make_shared<ScriptedLinks>();
  auto control = std::make_shared<ZX47VCtrl>(links);
  for (const MethodCase& m : methodCases()) {
    SCOPED_TRACE(m.name);
    EXPECT_FALSE(m.call(*control));
    // Starts at -1 so a GetLastError that leaves it unwritten cannot pass as the expected code.
    std::int32_t error = -1;
    control->GetLastError(error);
    EXPECT_EQ(error, kErrLinkNotOpen);
  }
  EXPECT_FALSE(links->sentAnything());
}

// Each plain command makes exactly one exchange. EnableUser(0x1234, 5, 2) packs the enroll number
// low, 5 in bits 16 to 23 and backup 2 in the top byte, giving 0x02051234; disabling uses 0x95
// instead of 0x94. ModifyPrivilege(0xABCD, 7, 10, 3) puts privilege 3 above backup 10 in the top
// byte, giving 0x3A07ABCD. SetDoorStatus keeps only the low 16 bits, so 0x12345 becomes 0x2345.
TEST_F(CommandPathTest, ParametersOfThePlainCommands) {
  struct Case { const char* name; std::function<bool()> call; std::uint8_t code; std::uint32_t param; };
  // ClearKeeperData and EmptyEnrollData share code 0xC1 and differ only in a param of 0 or 1.
  const std::vector<Case> cases {
      {"EnableDevice(2) sends 0", [&] { return control->EnableDevice(kMachine, false); }, 0x81, 0},
      {"EnableDevice(1)", [&] { return control->EnableDevice(kMachine, true); }, 0x81, 1},
      {"EnableUser on", [&] { return control->EnableUser(kMachine, 0x1234, 5, 2, true); }, 0x94, 0x02051234},
      {"EnableUser off", [&] { return control->EnableUser(kMachine, 0x1234, 5, 11, false); }, 0x95, 0x0B051234},
      {"ModifyPrivilege", [&] { return control->ModifyPrivilege(kMachine, 0xABCD, 7, 10, 3); }, 0x96, 0x3A07ABCD},
      {"ClearKeeperData", [&] { return control->ClearKeeperData(kMachine); }, 0xC1, 0},
      {"EmptyEnrollData", [&] { return control->EmptyEnrollData(kMachine); }, 0xC1, 1},
      {"EmptySuperLogData", [&] { return control->EmptySuperLogData(kMachine); }, 0xA7, 0},
      {"SetDoorStatus", [&] { return control->SetDoorStatus(kMachine, 0x12345); }, 0xD1, 0x2345},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    links->log.clear();
    ASSERT_TRUE(c.call());
    ASSERT_EQ(links->log.size(), 1u);
    EXPECT_EQ(links->log[0].code, c.code);
    EXPECT_EQ(links->log[0].param, c.param);
    EXPECT_EQ(links->log[0].machine, kMachine);
  }
}

// Backup numbers -1, 3, 9, 12 and 20 are refused by all four methods before anything is sent, so
// the link log stays empty.
TEST_F(CommandPathTest, InvalidBackupNumbersAreRefusedUnsent) {
  std::int32_t priv = 0, pw = 0;
  Variant data;
  for (std::int32_t backup : {-1, 3, 9, 12, 20}) {
    SCOPED_TRACE(backup);
    EXPECT_FALSE(control->DeleteEnrollData(kMachine, 1, 1, backup));
    EXPECT_EQ(lastError(), kErrInvalidArgument);
    EXPECT_FALSE(control->EnableUser(kMachine, 1, 1, backup, true));
    EXPECT_FALSE(control->ModifyPrivilege(kMachine, 1, 1, backup, 1));
    EXPECT_FALSE(control->GetEnrollData(kMachine, 1, 1, backup, priv, data, pw));
    EXPECT_EQ(lastError(), kErrInvalidArgument);
  }
  EXPECT_FALSE(links->sentAnything());
}

// The time-out depends on both the method and the link. On serial, EnableDevice waits 1000 ms and
// GetModel 6000 ms; on the network they wait 6000 ms and 100 ms.
TEST_F(CommandPathTest, TimeOutsFollowTheSelectedLink) {
  std::int32_t kind = 0, version = 0;
  control->EnableDevice(kMachine, true);
  control->GetModel(kMachine, kind, version);
  auto serialCalls = links->calls(Op::command);
  ASSERT_EQ(serialCalls.size(), 2u);
  EXPECT_EQ(serialCalls[0].timeoutMs, 1000);
  EXPECT_EQ(serialCalls[1].timeoutMs, 6000);

  ASSERT_TRUE(control->SetIPAddress("127.0.0.9", 5005, 0));
  auto net = std::make_shared<ZX47VCtrl>(links);
  ASSERT_TRUE(net->SetIPAddress("127.0.0.9", 5005, 0));
  ASSERT_TRUE(net->OpenCommPort(kMachine));
  // Clearing after the open drops the open and the login, so only the two commands remain to be
  // counted.
  links->log.clear();
  net->EnableDevice(kMachine, true);
  net->GetModel(kMachine, kind, version);
  auto networkCalls = links->calls(Op::command);
  ASSERT_EQ(networkCalls.size(), 2u);
  EXPECT_EQ(networkCalls[0].link, LinkKind::network);
  EXPECT_EQ(networkCalls[0].timeoutMs, 6000);
  EXPECT_EQ(networkCalls[1].timeoutMs, 100);
}

// The block size lives in the shared LinkState. It is 256 until a network login, after which even
// the first control's serial reads pass 1024.
TEST_F(CommandPathTest, BlockSizeGrowsOnBothLinksAfterANetworkLogin) {
  std::int32_t y, mo, d, h, mi, dow;
  // A count of 3 makes ReadAllGLogData go on to the 0xA4 read whose block size is checked.
  links->serial.replies[0xB4] = accepted(3);
  ASSERT_TRUE(control->ReadAllGLogData(kMachine));
  EXPECT_EQ(links->withCode(0xA4).at(0).blockSize, 256);

  auto net = std::make_shared<ZX47VCtrl>(links);
  ASSERT_TRUE(net->SetIPAddress("127.0.0.9", 5005, 0));
  ASSERT_TRUE(net->OpenCommPort(kMachine));
  links->log.clear();
  ASSERT_TRUE(control->ReadAllGLogData(kMachine));
  EXPECT_EQ(links->withCode(0xA4).at(0).blockSize, 1024);
  EXPECT_EQ(links->withCode(0xA4).at(0).link, LinkKind::serial);
  // The clock has no block size of its own; the bell block keeps its 24 bytes.
  ASSERT_TRUE(control->GetDeviceTime(kMachine, y, mo, d, h, mi, dow));
  EXPECT_EQ(links->withCode(0xB2).at(0).blockSize, 1024);
  std::int32_t count = 0;
  std::array<std::int32_t, 6> bells {};
  ASSERT_TRUE(control->GetBellTime(kMachine, count, bells));
  EXPECT_EQ(links->withCode(0xC5).at(0).blockSize, 24);
}

// PowerOnAllDevice reaches only the selected link, and only while that link is open. With the
// network selected but closed it sends nothing and still leaves kErrSuccess.
TEST_F(CommandPathTest, PowerOnReachesOnlyAnOpenSelectedLink) {
  control->PowerOnAllDevice();
  ASSERT_EQ(links->calls(Op::powerOn).size(), 1u);
  EXPECT_EQ(links->calls(Op::powerOn)[0].link, LinkKind::serial);
  control->SetIPAddress("127.0.0.9", 5005, 0);  // network selected, not open
  control->PowerOnAllDevice();
  EXPECT_EQ(links->calls(Op::powerOn).size(), 1u);
  EXPECT_EQ(lastError(), kErrSuccess);
}

}  // namespace
}  // namespace zx47test
