// The contract TBaseMachine enforces for every driver: the error state
// around each command, the defaults, the accessors, ParseRecord, and the
// boundary that turns escaping exceptions into automation errors.
#include <gtest/gtest.h>

#include <functional>

#include "automation/automation_error.h"
#include "drivers/base/base_machine.h"
#include "drivers/base/machine_boundary.h"
#include "machine/class_factory.h"

using namespace velmora::drivers;
using namespace velmora::machine;
using velmora::automation::AutomationError;

namespace {

// Nothing but the base.
class BareMachine final : public TBaseMachine {
 public:
  // The ProgID given here is the source of AutomationErrors the base raises itself, as the last
  // boundary test checks.
  BareMachine() : TBaseMachine("VelTest.Bare") {}
  // Any fixed id will do; MachineType is abstract in the base, so every test driver has to answer
  // one.
  MacType MachineType() override { return static_cast<MacType>(1234); }
  using TBaseMachine::setLastError;
};

// Every capability answers `capable`; every operation runs `during` and
// answers `answer`, and the counting operations add 3 templates and 1
// card.
class ProbeMachine final : public TBaseMachine {
 public:
  ProbeMachine() : TBaseMachine("VelTest.Probe") {}
  using TBaseMachine::setLastError;

  // capable, answer and during are read on every call, so a test can change them between two
  // commands on the same object.
  bool capable = true;
  bool answer = true;
  // during runs inside the operation, so whatever it records with setLastError, or throws, looks
  // to the base like the driver's own doing.
  std::function<void()> during = [] {};
  // Only ComNo reads this flag; it lets a test make an accessor throw.
  bool accessorsThrow = false;

  MacType MachineType() override { return static_cast<MacType>(1234); }
  std::int32_t ComNo() override {
    if (accessorsThrow) throw std::runtime_error("no port");
    return TBaseMachine::ComNo();
  }

  // One override per command capability except CanSetMacInfo, which is left to the base;
  // SetMacInfo still has to fail with metMETHODNOSUPPORT.
  bool CanCheckComm() override { return capable; }
  bool CanClearData() override { return capable; }
  bool CanCollectData() override { return capable; }
  bool CanCollectResumeData() override { return capable; }
  bool CanCollectSpecifyData() override { return capable; }
  bool CanCopyFP() override { return capable; }
  bool CanDownLoadMsg() override { return capable; }
  bool CanDownLoadPerData() override { return capable; }
  bool CanDownloadSomeoneData() override { return capable; }
  bool CanGetDateTime() override { return capable; }
  bool CanGetKQMode() override { return capable; }
  bool CanInitMac() override { return capable; }
  bool CanPowerOff() override { return capable; }
  bool CanPowerOn() override { return capable; }
  bool CanResumeAllData() override { return capable; }
  bool CanResumePrevData() override { return capable; }
  bool CanSetDateTime() override { return capable; }
  bool CanSetKQMode() override { return capable; }
  bool CanSetMacNo() override { return capable; }
  bool CanUpLoadFP() override { return capable; }
  bool CanDownLoadFP() override { return capable; }
  bool CanImportFromOtherSys() override { return capable; }
  bool CanExportToOtherSys() override { return capable; }

 protected:
  // during runs before the answer is taken, so a throw from it means the operation never answers
  // at all.
  bool respond() {
    during();
    return answer;
  }
  // Adds to the counters instead of setting them, so the tests can prove the base passes the
  // caller's variables through unreset: 5 and 0 in give 8 and 1 out.
  bool count(std::int32_t& fp, std::int32_t& card) {
    fp += 3;
    card += 1;
    return respond();
  }

  bool DoCheckComm(std::int32_t) override { return respond(); }
  bool DoClearData(std::int32_t) override { return respond(); }
  bool DoCollectData(std::int32_t, const std::string&) override { return respond(); }
  bool DoCollectResumeData(std::int32_t, std::int32_t, const std::string&) override { return respond(); }
  bool DoCollectSpecifyData(std::int32_t, const std::string&, const std::string&) override {
    return respond();
  }
  bool DoCopyFP(std::int32_t, std::int32_t, const std::shared_ptr<IStafNoItems>&, std::int32_t& fp,
                std::int32_t& card) override {
    return count(fp, card);
  }
  bool DoDownLoadMsg(std::int32_t, const std::shared_ptr<IMsgItems>&) override { return respond(); }
  bool DoDownLoadPerData(std::int32_t, const std::shared_ptr<IStafItems>&) override { return respond(); }
  bool DoDownloadSomeoneData(std::int32_t, const std::shared_ptr<IStafItems>&) override { return respond(); }
  bool DoGetDateTime(std::int32_t, std::string&) override { return respond(); }
  bool DoGetKQMode(std::int32_t, KQModeEnum&) override { return respond(); }
  bool DoInitMac(std::int32_t) override { return respond(); }
  bool DoPowerOff(std::int32_t) override { return respond(); }
  bool DoPowerOn(std::int32_t) override { return respond(); }
  bool DoResumeAllData(std::int32_t) override { return respond(); }
  bool DoResumePrevData(std::int32_t, std::int32_t) override { return respond(); }
  bool DoSetDateTime(std::int32_t, const std::string&, bool) override { return respond(); }
  bool DoSetKQMode(std::int32_t, KQModeEnum) override { return respond(); }
  bool DoSetMacNo(std::int32_t, std::int32_t) override { return respond(); }
  bool DoUpLoadFP(std::int32_t, const std::shared_ptr<IFPItems>&, std::int32_t& fp,
                  std::int32_t& card) override {
    return count(fp, card);
  }
  bool DoDownLoadFP(std::int32_t, const std::shared_ptr<IFPItems>&, std::int32_t& fp,
                    std::int32_t& card) override {
    return count(fp, card);
  }
  bool DoImportFromOtherSys(const std::shared_ptr<IStafItems>&) override { return respond(); }
  bool DoExportToOtherSys(const std::shared_ptr<IStafItems>&, std::int32_t&) override { return respond(); }
};

// One row per command entry point; resetsErrorState is false only for SetMacNo and GetKQMode, the
// two that keep an earlier error state when they succeed.
struct Command {
  const char* name;
  std::function<bool(IMachine&)> call;
  bool resetsErrorState;
};

// Lets gtest print a parameter by its name instead of dumping its bytes.
void PrintTo(const Command& c, std::ostream* os) { *os << c.name; }

// Built once and kept static; rows that need collections capture copies of the shared pointers
// made here, so every run of a row sees the same objects.
const std::vector<Command>& everyCommand() {
  static const std::vector<Command> commands = [] {
    auto stafs = createInstance<IStafItems>();
    auto fps = createInstance<IFPItems>();
    auto msgs = createInstance<IMsgItems>();
    auto stafNos = createInstance<IStafNoItems>();
    return std::vector<Command>{
        {"SetDateTime", [](IMachine& m) { return m.SetDateTime(1, "2007-04-18 08:05", false); }, true},
        {"GetDateTime", [](IMachine& m) { std::string t; return m.GetDateTime(1, t); }, true},
        {"SetMacNo", [](IMachine& m) { return m.SetMacNo(1, 2); }, false},
        {"CollectData", [](IMachine& m) { return m.CollectData(1, "/nonexistent/rec.txt"); }, true},
        {"CollectSpecifyData", [](IMachine& m) { return m.CollectSpecifyData(1, "", "/nonexistent"); }, true},
        {"ResumePrevData", [](IMachine& m) { return m.ResumePrevData(1, 5); }, true},
        {"ResumeAllData", [](IMachine& m) { return m.ResumeAllData(1); }, true},
        {"CopyFP", [=](IMachine& m) { std::int32_t a = 0, b = 0; return m.CopyFP(1, 2, stafNos, a, b); }, true},
        {"UpLoadFP", [=](IMachine& m) { std::int32_t a = 0, b = 0; return m.UpLoadFP(1, fps, a, b); }, true},
        {"DownLoadFP", [=](IMachine& m) { std::int32_t a = 0, b = 0; return m.DownLoadFP(1, fps, a, b); }, true},
        {"ClearData", [](IMachine& m) { return m.ClearData(1); }, true},
        {"DownLoadPerData", [=](IMachine& m) { return m.DownLoadPerData(1, stafs); }, true},
        {"InitMac", [](IMachine& m) { return m.InitMac(1); }, true},
        {"DownLoadMsg", [=](IMachine& m) { return m.DownLoadMsg(1, msgs); }, true},
        {"CheckComm", [](IMachine& m) { return m.CheckComm(1); }, true},
        {"PowerOn", [](IMachine& m) { return m.PowerOn(1); }, true},
        {"PowerOff", [](IMachine& m) { return m.PowerOff(1); }, true},
        {"SetKQMode", [](IMachine& m) { return m.SetKQMode(1, kmPERSONNO); }, true},
        {"GetKQMode", [](IMachine& m) { KQModeEnum k = kmCARDNO; return m.GetKQMode(1, k); }, false},
        {"CollectResumeData", [](IMachine& m) { return m.CollectResumeData(1, 5, "/nonexistent"); }, true},
        {"DownloadSomeoneData", [=](IMachine& m) { return m.DownloadSomeoneData(1, stafs); }, true},
        {"ImportFromOtherSys", [=](IMachine& m) { return m.ImportFromOtherSys(stafs); }, true},
        {"ExportToOtherSys", [=](IMachine& m) { std::int32_t n = 0; return m.ExportToOtherSys(stafs, n); }, true},
    };
  }();
  return commands;
}

class EveryCommand : public testing::TestWithParam<Command> {};

// BareMachine has no capability and keeps the base operations, so for every command the base alone
// must pick metMETHODNOSUPPORT and its table text.
TEST_P(EveryCommand, UnsupportedAnswersFalseWithMethodNotSupported) {
  BareMachine machine;
  EXPECT_FALSE(GetParam().call(machine));
  EXPECT_EQ(machine.LastError(), metMETHODNOSUPPORT);
  EXPECT_EQ(machine.LastErrorStr(), "指定方法不支持");
}

// The probe is capable, so an uncaused false must give metEXECERROR rather than
// metMETHODNOSUPPORT; for every command, SetMacNo and GetKQMode included, a failure must not keep
// the earlier code.
TEST_P(EveryCommand, FailingWithoutACauseLeavesExecError) {
  ProbeMachine machine;
  machine.answer = false;
  machine.setLastError(metCOMMFAIL, "stale");  // never mistaken for this command's cause
  EXPECT_FALSE(GetParam().call(machine));
  EXPECT_EQ(machine.LastError(), metEXECERROR);
  EXPECT_EQ(machine.LastErrorStr(), "执行中出错");
}

// The row's resetsErrorState flag picks the expectation: the two commands that keep the state on
// success must show the earlier code and text unchanged.
TEST_P(EveryCommand, SuccessResetsTheErrorStateExceptForGetKQModeAndSetMacNo) {
  ProbeMachine machine;
  machine.setLastError(metCOMMFAIL, "earlier");
  EXPECT_TRUE(GetParam().call(machine));
  if (GetParam().resetsErrorState) {
    EXPECT_EQ(machine.LastError(), 0);
    EXPECT_EQ(machine.LastErrorStr(), "");
  } else {
    EXPECT_EQ(machine.LastError(), metCOMMFAIL);
    EXPECT_EQ(machine.LastErrorStr(), "earlier");
  }
}

// Two rounds on one object: a success that records its own code, which must survive even where the
// state is reset, so the reset has to come before the operation; then a failure whose own code and
// text the base must not overwrite.
TEST_P(EveryCommand, AnOperationsOwnOutcomeWins) {
  ProbeMachine machine;
  machine.setLastError(metCOMMFAIL, "earlier");
  machine.during = [&] { machine.setLastError(metNOTHING, ""); };  // a driver that reports 2000
  EXPECT_TRUE(GetParam().call(machine));
  EXPECT_EQ(machine.LastError(), metNOTHING);

  machine.answer = false;
  machine.during = [&] { machine.setLastError(8001, "控件错误"); };
  EXPECT_FALSE(GetParam().call(machine));
  EXPECT_EQ(machine.LastError(), 8001);
  EXPECT_EQ(machine.LastErrorStr(), "控件错误");
}

// Goes through behindBoundary as clients do: the caller gets an AutomationError with the wrapper's
// ProgID and the message, and the error state read through the same wrapper shows metEXECERROR
// with the message.
TEST_P(EveryCommand, AnEscapingExceptionBecomesAnAutomationErrorAndLeavesItsCause) {
  auto probe = std::make_shared<ProbeMachine>();
  probe->during = [] { throw std::runtime_error("boom"); };
  auto machine = behindBoundary(probe, "VelTest.Probe");
  try {
    GetParam().call(*machine);
    ADD_FAILURE() << "no automation error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.source(), "VelTest.Probe");
    EXPECT_EQ(e.description(), "boom");
  }
  EXPECT_EQ(machine->LastError(), metEXECERROR);
  EXPECT_EQ(machine->LastErrorStr(), "boom");
}

// Names each instance after its row, so a failure reports the command by name.
INSTANTIATE_TEST_SUITE_P(Commands, EveryCommand, testing::ValuesIn(everyCommand()),
                         [](const auto& info) { return std::string(info.param.name); });

// A failing operation sets a code but no text: the base fills in the table's text for that code,
// or metEXECERROR's text when the code has none, as for metREADDATAFROMMACERROR and 9002.
TEST(TBaseMachine, AFailureCodeWithoutTextGetsTheTextOfItsCode) {
  ProbeMachine machine;
  machine.answer = false;
  const struct {
    std::int32_t code;
    const char* text;
  } cases[] = {{metMACNORESPONE, "考勤机无回应"},
               {metCOMOPENERROR, "端口打开出错"},
               {metREADDATAFROMMACERROR, "执行中出错"},  // a code with no text of its own
               {9002, "执行中出错"}};
  for (const auto& c : cases) {
    // The lambda captures c by reference and is replaced before each call, so it never sees a
    // later row.
    machine.during = [&] { machine.setLastError(c.code, ""); };
    EXPECT_FALSE(machine.CheckComm(1));
    EXPECT_EQ(machine.LastError(), c.code);
    EXPECT_EQ(machine.LastErrorStr(), c.text) << c.code;
  }
}

// capable is true to show the capability switches play no part here, since SetMacInfo runs no
// operation.
TEST(TBaseMachine, SetMacInfoNeverSucceeds) {
  ProbeMachine machine;
  machine.capable = true;
  for (const char* info : {"", "anything", "设备信息"}) {
    EXPECT_FALSE(machine.SetMacInfo(info));
    EXPECT_EQ(machine.LastError(), metMETHODNOSUPPORT);
  }
}

// A fresh object has zeroed link settings, an empty error state and all 24 capabilities false,
// CanSetMacInfo among them.
TEST(TBaseMachine, StartsEmptyAndAnswersTheBaseDefaults) {
  BareMachine m;
  EXPECT_EQ(m.LastError(), 0);
  EXPECT_EQ(m.LastErrorStr(), "");
  EXPECT_EQ(m.MachineNo(), 0);
  EXPECT_EQ(m.ComNo(), 0);
  EXPECT_EQ(m.ComSpeed(), 0);
  EXPECT_EQ(m.TimeOut(), 0);
  EXPECT_EQ(m.IP(), "");
  EXPECT_FALSE(m.IsDbMachine());
  const std::vector<bool> capabilities{
      m.CanSetDateTime(),    m.CanGetDateTime(),        m.CanSetMacNo(),        m.CanCollectData(),
      m.CanCollectSpecifyData(), m.CanResumePrevData(), m.CanResumeAllData(),   m.CanCopyFP(),
      m.CanUpLoadFP(),       m.CanDownLoadFP(),         m.CanClearData(),       m.CanDownLoadPerData(),
      m.CanInitMac(),        m.CanDownLoadMsg(),        m.CanCheckComm(),       m.CanSetMacInfo(),
      m.CanPowerOn(),        m.CanPowerOff(),           m.CanSetKQMode(),       m.CanGetKQMode(),
      m.CanCollectResumeData(), m.CanDownloadSomeoneData(), m.CanImportFromOtherSys(),
      m.CanExportToOtherSys()};
  EXPECT_EQ(capabilities, std::vector<bool>(24, false));
}

TEST(TBaseMachine, KeepsTheLinkSettings) {
  BareMachine m;
  m.setMachineNo(7);
  m.setComNo(3);
  m.setComSpeed(9600);
  m.setTimeOut(10000);
  // Leading and trailing blanks go; an all-blank value of tabs and line ends leaves an empty IP.
  m.setIP("  192.168.1.20 ");
  EXPECT_EQ(m.MachineNo(), 7);
  EXPECT_EQ(m.ComNo(), 3);
  EXPECT_EQ(m.ComSpeed(), 9600);
  EXPECT_EQ(m.TimeOut(), 10000);
  EXPECT_EQ(m.IP(), "192.168.1.20");
  m.setIP("\t \r\n");
  EXPECT_EQ(m.IP(), "");
}

// Each setter must change only its own field.
TEST(TBaseMachine, KeepsProxyNameAndPathApart) {
  BareMachine m;
  m.setPC_Name("PROXY-PC");
  m.setPC_Path("/srv/velmora");
  EXPECT_EQ(m.PC_Name(), "PROXY-PC");
  EXPECT_EQ(m.PC_Path(), "/srv/velmora");
}

// The setter drops its value, so LastReadTime answers empty whatever was set.
TEST(TBaseMachine, IgnoresLastReadTime) {
  BareMachine m;
  m.setLastReadTime("2007-04-18 08:05:00");
  EXPECT_EQ(m.LastReadTime(), "");
}

// BareMachine fails GetDateTime, yet the out-text is still emptied, because that happens before
// the operation runs.
TEST(TBaseMachine, GetDateTimeEmptiesTheTextFirst) {
  BareMachine m;
  std::string text = "stale";
  EXPECT_FALSE(m.GetDateTime(1, text));
  EXPECT_EQ(text, "");
}

// Each probe call adds 3 and 1: 5 and 0 become 8 and 1 after UpLoadFP, then 11 and 2 after
// DownLoadFP, then 14 and 3 after CopyFP.
TEST(TBaseMachine, CountersReachTheOperationInOrderAndAreAddedTo) {
  ProbeMachine m;
  auto fps = createInstance<IFPItems>();
  std::int32_t fp = 5, card = 0;
  EXPECT_TRUE(m.UpLoadFP(1, fps, fp, card));
  EXPECT_EQ(fp, 8);
  EXPECT_EQ(card, 1);
  EXPECT_TRUE(m.DownLoadFP(1, fps, fp, card));
  EXPECT_TRUE(m.CopyFP(1, 2, createInstance<IStafNoItems>(), fp, card));
  EXPECT_EQ(fp, 14);
  EXPECT_EQ(card, 3);
}

// Two parses of the same text give two distinct objects; a rejected record throws, and neither
// path touches the error state.
TEST(TBaseMachine, ParseRecordMakesANewRecordAndLeavesTheErrorState) {
  BareMachine m;
  m.setLastError(metCOMMFAIL, "earlier");
  auto a = m.ParseRecord("$$$$$$1234" "08:05" "20070418" "01" "1");
  auto b = m.ParseRecord("$$$$$$1234" "08:05" "20070418" "01" "1");
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->No(), "1234");
  EXPECT_EQ(a->NoType(), 1);
  EXPECT_EQ(m.LastError(), metCOMMFAIL);
  EXPECT_EQ(m.LastErrorStr(), "earlier");

  std::shared_ptr<IKQRecord> none;
  // none stays nullptr because the throw comes before the assignment.
  EXPECT_THROW(none = m.ParseRecord("0000001234" "08:05" "20070230" "01" "1"), AutomationError);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(m.LastError(), metCOMMFAIL);
}

// The same ComNo call first succeeds through the wrapper, then, once the probe throws, surfaces as
// an AutomationError with the wrapper's ProgID.
TEST(MachineBoundary, TurnsAccessorExceptionsIntoAutomationErrors) {
  auto probe = std::make_shared<ProbeMachine>();
  auto machine = behindBoundary(probe, "VelTest.Probe");
  probe->setComNo(4);
  EXPECT_EQ(machine->ComNo(), 4);
  probe->accessorsThrow = true;
  try {
    machine->ComNo();
    ADD_FAILURE() << "no automation error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.source(), "VelTest.Probe");
    EXPECT_EQ(e.description(), "no port");
  }
}

// An AutomationError the driver raises itself is not rewrapped: its source stays the driver's
// ProgID rather than the one given to behindBoundary.
TEST(MachineBoundary, PassesAutomationErrorsAsTheyAre) {
  auto machine = behindBoundary(std::make_shared<BareMachine>(), "VelTest.Boundary");
  try {
    machine->ParseRecord("garbage");
    ADD_FAILURE() << "no automation error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.source(), "VelTest.Bare");  // the driver's own, not the boundary's
    EXPECT_FALSE(e.description().empty());
  }
}

}  // namespace
