// The terminal item: its driver from the registry, the settings it passes
// on, the commands it forwards with its machine number, its error texts,
// and its persistence object.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

#include "installed_test_driver.h"
#include "machine/class_factory.h"
#include "machine/tx_error.h"
#include "machines/class_factory.h"
#include "machines/macs_error.h"
#include "platform/tests/temp_folder.h"

using namespace velmora::machines;
using velmora::automation::AutomationError;
using velmora::machine::KQModeEnum;

namespace {

using ItemCall = std::function<bool(IMacItem&)>;

// Every capability and every command, as the item offers them.
const std::vector<std::pair<const char*, ItemCall>>& everyCapability() {
  // Built once, on the first call, as a function-local static. Each entry pairs the name streamed
  // into a failure message with a member pointer. std::function invokes that pointer with the item
  // as its argument, so one loop can call every capability check.
  static const std::vector<std::pair<const char*, ItemCall>> list{
      {"CanSetDateTime", &IMacItem::CanSetDateTime},
      {"CanGetDateTime", &IMacItem::CanGetDateTime},
      {"CanSetMacNo", &IMacItem::CanSetMacNo},
      {"CanCollectData", &IMacItem::CanCollectData},
      {"CanCollectSpecifyData", &IMacItem::CanCollectSpecifyData},
      {"CanResumePrevData", &IMacItem::CanResumePrevData},
      {"CanResumeAllData", &IMacItem::CanResumeAllData},
      {"CanCopyFP", &IMacItem::CanCopyFP},
      {"CanUpLoadFP", &IMacItem::CanUpLoadFP},
      {"CanDownLoadFP", &IMacItem::CanDownLoadFP},
      {"CanClearData", &IMacItem::CanClearData},
      {"CanDownLoadPerData", &IMacItem::CanDownLoadPerData},
      {"CanInitMac", &IMacItem::CanInitMac},
      {"CanDownLoadMsg", &IMacItem::CanDownLoadMsg},
      {"CanCheckComm", &IMacItem::CanCheckComm},
      {"CanSetMacInfo", &IMacItem::CanSetMacInfo},
      {"CanPowerOn", &IMacItem::CanPowerOn},
      {"CanPowerOff", &IMacItem::CanPowerOff},
      {"CanSetKQMode", &IMacItem::CanSetKQMode},
      {"CanGetKQMode", &IMacItem::CanGetKQMode},
      {"CanCollectResumeData", &IMacItem::CanCollectResumeData},
      {"CanDownloadSomeoneData", &IMacItem::CanDownloadSomeoneData},
  };
  return list;
}

// Each lambda calls one command with fixed arguments, such as nonexistent paths and null pointers.
// The test using this list only needs each call made, because it expects every one to be refused
// with msetMacObjectNotCreate while the item has no driver.
const std::vector<std::pair<const char*, ItemCall>>& everyCommand() {
  static const std::vector<std::pair<const char*, ItemCall>> list{
      {"SetDateTime", [](IMacItem& i) { return i.SetDateTime("2024-01-02 03:04:05", false); }},
      {"GetDateTime", [](IMacItem& i) { std::string t; return i.GetDateTime(t); }},
      {"SetMacNo", [](IMacItem& i) { return i.SetMacNo(9); }},
      {"CollectData", [](IMacItem& i) { return i.CollectData("/nonexistent/records.txt"); }},
      {"CollectSpecifyData", [](IMacItem& i) { return i.CollectSpecifyData("", "/nonexistent/r.txt"); }},
      {"CollectResumeData", [](IMacItem& i) { return i.CollectResumeData(3, "/nonexistent/r.txt"); }},
      {"ResumePrevData", [](IMacItem& i) { return i.ResumePrevData(3); }},
      {"ResumeAllData", [](IMacItem& i) { return i.ResumeAllData(); }},
      {"CopyFP", [](IMacItem& i) { std::int32_t f = 0, c = 0; return i.CopyFP(1, 2, nullptr, f, c); }},
      {"UpLoadFP", [](IMacItem& i) { std::int32_t f = 0, c = 0; return i.UpLoadFP(nullptr, f, c); }},
      {"DownLoadFP", [](IMacItem& i) { std::int32_t f = 0, c = 0; return i.DownLoadFP(nullptr, f, c); }},
      {"ClearData", [](IMacItem& i) { return i.ClearData(); }},
      {"DownLoadPerData", [](IMacItem& i) { return i.DownLoadPerData(nullptr); }},
      {"DownloadSomeoneData", [](IMacItem& i) { return i.DownloadSomeoneData(nullptr); }},
      {"InitMac", [](IMacItem& i) { return i.InitMac(); }},
      {"DownLoadMsg", [](IMacItem& i) { return i.DownLoadMsg(nullptr); }},
      {"CheckComm", [](IMacItem& i) { return i.CheckComm(); }},
      {"SetMacInfo", [](IMacItem& i) { return i.SetMacInfo("info"); }},
      {"PowerOn", [](IMacItem& i) { return i.PowerOn(); }},
      {"PowerOff", [](IMacItem& i) { return i.PowerOff(); }},
      {"SetKQMode", [](IMacItem& i) { return i.SetKQMode(velmora::machine::kmPERSONNO); }},
      {"GetKQMode", [](IMacItem& i) { KQModeEnum m{}; return i.GetKQMode(m); }},
  };
  return list;
}

// Members are built in declaration order, so the test driver is installed before item_ is created.
// gtest makes a new fixture for each test, and so a new item.
class MacItemTest : public testing::Test {
 protected:
  InstalledTestDriver installed_;
  std::shared_ptr<IMacItem> item_ = velmora::machines::createInstance<IMacItem>();
};

TEST_F(MacItemTest, ANewItemHasItsStartValuesAndNoDriver) {
  // These are the values a freshly created item reports before any setter runs. ID 0 is the ID
  // that Load refuses with kIdZero in the MachineDB tests, and with no driver Machine() is null.
  EXPECT_EQ(item_->ID(), 0);
  EXPECT_EQ(item_->MachineNo(), 1);
  EXPECT_EQ(item_->MacType(), 1000);
  EXPECT_EQ(item_->ComNo(), 1);
  EXPECT_EQ(item_->ComSpeed(), 9600);
  EXPECT_EQ(item_->IOType(), 2);
  EXPECT_EQ(item_->LastError(), 0);
  EXPECT_EQ(item_->Machine(), nullptr);
  EXPECT_EQ(item_->DBProxy(), nullptr);
}

TEST_F(MacItemTest, WithoutADriverEveryCapabilityAndCommandAnswers3011) {
  for (const auto& [name, call] : everyCapability()) {
    // LastError is checked after each single call, so every capability and every command must set
    // the code itself. The text is compared only once, after the last command.
    EXPECT_FALSE(call(*item_)) << name;
    EXPECT_EQ(item_->LastError(), msetMacObjectNotCreate) << name;
  }
  for (const auto& [name, call] : everyCommand()) {
    EXPECT_FALSE(call(*item_)) << name;
    EXPECT_EQ(item_->LastError(), msetMacObjectNotCreate) << name;
  }
  EXPECT_EQ(item_->LastErrorStr(), "设备对象尚未建立!");
}

TEST_F(MacItemTest, ChangeMacTypeCreatesTheDriverAndHandsItTheItemsSettings) {
  // These settings are made while the item has no driver. ChangeMacType must hand the stored
  // values to the driver it creates, as the expectations below check one by one.
  item_->setMachineNo(7);
  item_->setComNo(3);
  item_->setComSpeed(19200);
  item_->setIP(" 10.0.0.5 ");
  item_->setPC_Name("proxy-pc");
  ASSERT_TRUE(item_->ChangeMacType(kTestModel));
  EXPECT_EQ(item_->LastError(), 0);
  EXPECT_EQ(item_->MacType(), kTestModel);
  const auto driver = item_->Machine();
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->MachineType(), kTestDriverMachineType);
  EXPECT_EQ(driver->MachineNo(), 7);
  EXPECT_EQ(driver->ComNo(), 3);
  EXPECT_EQ(driver->ComSpeed(), 19200);
  EXPECT_EQ(driver->IP(), "10.0.0.5");        // the driver trims its copy
  EXPECT_EQ(item_->IP(), " 10.0.0.5 ");       // the item answers its own
  EXPECT_EQ(driver->PC_Name(), "proxy-pc");

  // Capability answers come from the driver: the test driver offers fingerprint upload but not
  // setting the machine number. A positive answer leaves LastError at 0.
  EXPECT_TRUE(item_->CanUpLoadFP());
  EXPECT_EQ(item_->LastError(), 0);
  EXPECT_FALSE(item_->CanSetMacNo());

  // Once a driver exists, setters reach it at once, and afterwards the item's LastError equals the
  // driver's.
  item_->setMachineNo(8);
  EXPECT_EQ(driver->MachineNo(), 8);
  EXPECT_EQ(item_->LastError(), driver->LastError());
  item_->setComSpeed(38400);
  EXPECT_EQ(driver->ComSpeed(), 38400);

  ASSERT_TRUE(item_->ChangeMacType(kTestModel));  // a fresh driver, the same settings
  // Each ChangeMacType makes a new driver object, even for the same model, and hands it the
  // current settings, so machine number 8 set earlier carries over.
  EXPECT_NE(item_->Machine(), driver);
  EXPECT_EQ(item_->Machine()->MachineNo(), 8);
}

TEST_F(MacItemTest, AModelWithoutADriver) {
  ASSERT_TRUE(item_->ChangeMacType(kTestModel));
  const auto driver = item_->Machine();

  // A failed ChangeMacType records the error but keeps the earlier driver and model in place.
  EXPECT_FALSE(item_->ChangeMacType(kUnknownModel));
  EXPECT_EQ(item_->LastError(), msetCLASSNOTSUPPORT);
  EXPECT_EQ(item_->LastErrorStr(), "类不支持");
  EXPECT_EQ(item_->Machine(), driver);  // the old driver stays
  EXPECT_EQ(item_->MacType(), kTestModel);

  // setMacType differs from ChangeMacType: it records the model even when no driver serves it,
  // drops the old driver and leaves msetCLASSNOTSUPPORT in LastError.
  item_->setMacType(kUnknownModel);  // the terminal's model, served here or not
  EXPECT_EQ(item_->MacType(), kUnknownModel);
  EXPECT_EQ(item_->Machine(), nullptr);
  EXPECT_EQ(item_->LastError(), msetCLASSNOTSUPPORT);
}

// Items made on their own share one reading of the store; they may be used
// on different threads at once.
TEST_F(MacItemTest, ItemsOnSeveralThreadsMakeTheirDriversAtOnce) {
  // Atomic because all four threads increment it. 4 threads times 100 rounds gives the 400
  // expected below only if every ChangeMacType(kTestModel) produced a driver.
  std::atomic<int> made{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&made] {
      auto item = velmora::machines::createInstance<IMacItem>();
      for (int i = 0; i < 100; ++i) {
        if (item->ChangeMacType(kTestModel) && item->Machine() != nullptr) ++made;
        // A thread that sees the unknown model accepted, or refused with another code, stops
        // early. Its missing increments drop the total under 400, so the single check below
        // catches these cases too.
        if (item->ChangeMacType(kUnknownModel) || item->LastError() != msetCLASSNOTSUPPORT) return;
      }
    });
  }
  // Joining every thread before reading the counter makes sure all increments are complete.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(made.load(), 400);
}

TEST_F(MacItemTest, AnUnreadableRegistryIsReportedAs9001) {
  // Overwriting the test's own registry store with text that is not a registry makes the next
  // driver lookup fail. The item then reports kRegistryUnreadable with its own text, not
  // msetCLASSNOTSUPPORT.
  std::ofstream(installed_.store().file(), std::ios::trunc) << "not a registry\n";
  EXPECT_FALSE(item_->ChangeMacType(kTestModel));
  EXPECT_EQ(item_->LastError(), kRegistryUnreadable);
  EXPECT_EQ(item_->LastErrorStr(), "注册表无法打开");
}

TEST_F(MacItemTest, ForwardsCommandsWithItsOwnMachineNumber) {
  TempFolder folder;
  // Unlike an unknown model, a model the registry serves gets its driver through setMacType as
  // well; otherwise the commands below would be refused with msetMacObjectNotCreate.
  item_->setMacType(kTestModel);
  item_->setMachineNo(1);
  EXPECT_TRUE(item_->CheckComm());  // only terminal 1 answers
  // Renumbering only the item changes which terminal answers, which shows that the number travels
  // with each forwarded command.
  item_->setMachineNo(37);
  EXPECT_FALSE(item_->CheckComm());
  EXPECT_EQ(item_->LastError(), velmora::machine::metMACNORESPONE);
  EXPECT_EQ(item_->LastErrorStr(), "考勤机无回应");

  const std::string file = folder.path() + "records.txt";
  ASSERT_TRUE(item_->CollectData(file));
  EXPECT_EQ(item_->LastError(), 0);
  EXPECT_EQ(item_->LastErrorStr(), "");  // the driver's text for a code the item has none for
  std::ifstream records(file);
  std::string first;
  std::getline(records, first);
  // Characters 23 and 24 of the first record line carry 37, the item's current number, so
  // collection used it too.
  EXPECT_EQ(first.substr(23, 2), "37");

  std::string clock;
  EXPECT_TRUE(item_->GetDateTime(clock));
  EXPECT_EQ(clock, "2007-04-18 08:05:00");
  auto fingerprints = velmora::machine::createInstance<velmora::machine::IFPItems>();
  // templates starts at 5 rather than 0 so that reading 7 afterwards proves the driver wrote the
  // count; cards goes from 0 to 1.
  std::int32_t templates = 5, cards = 0;
  EXPECT_TRUE(item_->UpLoadFP(fingerprints, templates, cards));
  EXPECT_EQ(templates, 7);
  EXPECT_EQ(cards, 1);

  EXPECT_FALSE(item_->SetMacNo(40));  // a command the driver lacks
  EXPECT_EQ(item_->LastError(), velmora::machine::metMETHODNOSUPPORT);
  // The refused renumbering leaves the item at 37.
  EXPECT_EQ(item_->MachineNo(), 37);

  EXPECT_FALSE(item_->ClearData());  // the driver fails with 2010 and its own text
  EXPECT_EQ(item_->LastError(), velmora::machine::metEXECERROR);
  EXPECT_EQ(item_->LastErrorStr(), "执行中出错");

  EXPECT_THROW(item_->InitMac(), AutomationError);  // an exception no driver code caught
}

TEST_F(MacItemTest, PersistenceNeedsAMachineDB) {
  // With no persistence object set, Load, Save and Delete each fail with msetDBProxyNotSet. The
  // text is compared once, after the loop.
  for (const auto& [name, call] : std::vector<std::pair<const char*, ItemCall>>{
           {"Load", &IMacItem::Load}, {"Save", &IMacItem::Save}, {"Delete", &IMacItem::Delete}}) {
    EXPECT_FALSE(call(*item_)) << name;
    EXPECT_EQ(item_->LastError(), msetDBProxyNotSet) << name;
  }
  EXPECT_EQ(item_->LastErrorStr(), "数据库对象未设置");

  class OtherProxy final : public velmora::db::IDBProxy {
    std::shared_ptr<velmora::db::IDBConnection> DBConn() override { return nullptr; }
    void setDBConn(std::shared_ptr<velmora::db::IDBConnection>) override {}
    bool Connected() override { return false; }
    std::string LastErrorStr() override { return {}; }
    std::int32_t LastError() override { return 0; }
  };
  // A proxy that implements IDBProxy but is not a machine persistence object is rejected with an
  // AutomationError rather than stored.
  EXPECT_THROW(item_->setDBProxy(std::make_shared<OtherProxy>()), AutomationError);
  const auto machineDB = velmora::machines::createInstance<IMachineDB>();
  item_->setDBProxy(machineDB);
  // An IMachineDB is accepted, and DBProxy answers the same shared pointer.
  EXPECT_EQ(item_->DBProxy(), machineDB);

  item_->setID(5);
  EXPECT_FALSE(item_->Load());  // the persistence object's outcome, not the item's
  // Load on an unconnected MachineDB fails there with kNotConnected. The item's own LastError
  // still holds msetDBProxyNotSet from the loop above, so the item does not copy the persistence
  // object's code.
  EXPECT_EQ(machineDB->LastError(), kNotConnected);
  EXPECT_EQ(item_->LastError(), msetDBProxyNotSet);
}

}  // namespace
