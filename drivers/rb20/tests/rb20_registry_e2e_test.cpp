// The RB20 driver as an installation uses it: registered with velreg, a
// terminal row of its model in a SQLite database, the collection loaded
// from the database, and every command through the terminal item.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "machine/class_factory.h"
#include "machine/collections.h"
#include "machine/tx_error.h"
#include "machines/class_factory.h"
#include "machines/macs_error.h"
#include "outside/db/db_interfaces.h"
#include "rb20_fixture.h"

using velmora::machines::IMacItem;
using velmora::machines::IMachineDB;
using velmora::machines::IOvkMachines;

namespace {

// The model saved in each terminal row, the same number under which velreg registers the driver's
// key.
constexpr std::int16_t kRb20Model = 1011;

class Rb20InRegistry : public Rb20Fixture {
 protected:
  // After the fixture registers the driver, three rows go into a fresh SQLite file: both simulated
  // terminals and machine 9, which nothing on the line answers. All use COM1 at 57600, and the
  // collection loaded back from the database must hold all three.
  void SetUp() override {
    Rb20Fixture::SetUp();
    connection_->Open("sqlite:" + home_.path() + "machines.db");
    auto table = velmora::machines::createInstance<IMachineDB>();
    table->setDBConn(connection_);
    for (int macNo : {kNewType, kOldType, 9}) {
      auto item = velmora::machines::createInstance<IMacItem>();
      item->setMachineNo(macNo);
      item->setMacName("Gate " + std::to_string(macNo));
      item->setComNo(1);
      item->setComSpeed(57600);
      item->setMacType(kRb20Model);
      ASSERT_TRUE(table->Save(item)) << table->LastErrorStr();
    }
    ASSERT_TRUE(machines_->LoadFromDB(connection_)) << machines_->LastErrorStr();
    ASSERT_EQ(machines_->Count(), 3);
  }

  // Looks up the loaded item by machine number; the tests use the result without a null check.
  std::shared_ptr<IMacItem> item(int macNo) { return machines_->FindMachine(macNo); }

  std::shared_ptr<velmora::db::IDBConnection> connection_ = velmora::db::newDBConnection();
  std::shared_ptr<IOvkMachines> machines_ = velmora::machines::createInstance<IOvkMachines>();
};

}  // namespace

// For each generation the item collects one punch, the line is parsed back into the same card,
// machine and in/out state, and the clock is set through the same item.
TEST_F(Rb20InRegistry, CollectsSetsTheClockAndSendsTheRosterThroughItsItems) {
  addPunch(kNewType, 806157, {2007, 4, 18, 8, 5, 0, 3}, 0x40);
  addPunch(kOldType, 4660, {2012, 1, 2, 7, 59, 0, 1}, 0);
  struct Case { int machine; std::string line; int card; int inOut; };
  for (const Case& c : {Case {kNewType, "000080615708:0520070418012", 806157, 2},
                        Case {kOldType, "000000466007:5920120102020", 4660, 0}}) {
    SCOPED_TRACE(c.machine);
    const auto terminalItem = item(c.machine);
    // A non-null Machine() shows the item created the driver from its model number.
    ASSERT_NE(terminalItem->Machine(), nullptr);
    const std::string out = home_.path() + "records" + std::to_string(c.machine) + ".txt";
    ASSERT_TRUE(terminalItem->CollectData(out)) << terminalItem->LastErrorStr();
    const auto lines = linesOf(out);
    ASSERT_EQ(lines, std::vector<std::string> {c.line});
    // Back into the same punch.
    const auto record = terminalItem->Machine()->ParseRecord(lines[0]);
    // No() is text; it is compared as a number, so the zeros padding the card in the line do not
    // matter.
    EXPECT_EQ(std::stoll(record->No()), c.card);
    EXPECT_EQ(record->MacNo(), c.machine);
    EXPECT_EQ(record->IOType(), c.inOut);

    ASSERT_TRUE(terminalItem->SetDateTime("2026-12-13 10:20:30", false)) << terminalItem->LastErrorStr();
    EXPECT_EQ(terminal(c.machine).snapshot().clock.last_set(), (velsim::DateTime {2026, 12, 13, 10, 20, 30, 0}));
  }

  auto staff = velmora::machine::createInstance<velmora::machine::IStafItems>();
  auto person = staff->Add();
  person->setCardNo(806157);
  person->setStafName("张三");
  ASSERT_TRUE(item(kNewType)->DownLoadPerData(staff)) << item(kNewType)->LastErrorStr();
  // Two characters give 4 GBK bytes, and the remaining 4 bytes of the 8-byte entry are 0xFF.
  EXPECT_EQ(terminal(kNewType).snapshot().rosters.names.at(806157),
            (velsim::Bytes {0xD5, 0xC5, 0xC8, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(Rb20InRegistry, FailuresCarryTheirCodes) {
  // Machine 9 has a row but no terminal, so collecting from it fails as a communication error.
  const auto absent = item(9);  // nobody answers machine 9
  EXPECT_FALSE(absent->CollectData(home_.path() + "records.txt"));
  EXPECT_EQ(absent->LastError(), velmora::machine::metCOMMFAIL);
  EXPECT_EQ(absent->LastErrorStr(), "通讯错误");

  // One refusal hits the clearing of the name list, so the roster fails with the same code even
  // though the person has no name.
  terminal(kNewType).faults().refusals.arm(1);
  auto staff = velmora::machine::createInstance<velmora::machine::IStafItems>();
  staff->Add()->setCardNo(1);
  EXPECT_FALSE(item(kNewType)->DownLoadPerData(staff));
  EXPECT_EQ(item(kNewType)->LastError(), velmora::machine::metCOMMFAIL);
}

// Its own process state: nothing of the driver may be loaded yet.
TEST(Rb20MissingLibrary, TerminalItemReportsTheModelError) {
  // Registering from a copied folder and then deleting librb20new.so leaves a row whose model
  // cannot be created.
  TempStore store;
  TempFolder home;
  ::setenv("VELMORA_HOME", home.path().c_str(), 1);
  const std::string folder = store.folder() + "install/";
  std::filesystem::create_directory(folder);
  const std::filesystem::path plugin = RB20DRV_PATH;
  for (const auto& library : {plugin.filename().string(), std::string("librb20new.so"),
                              std::string("libmachine.so"), std::string("libvelautomation.so")})
    std::filesystem::copy_file(plugin.parent_path() / library, folder + library);
  ASSERT_EQ(runVelreg(store, folder + plugin.filename().string()), 0);
  std::filesystem::remove(folder + "librb20new.so");

  // A fresh database in this test's own home folder, with one RB20 row on COM1.
  auto connection = velmora::db::newDBConnection();
  connection->Open("sqlite:" + home.path() + "machines.db");
  auto table = velmora::machines::createInstance<IMachineDB>();
  table->setDBConn(connection);
  auto row = velmora::machines::createInstance<IMacItem>();
  row->setMachineNo(1);
  row->setComNo(1);
  row->setComSpeed(57600);
  row->setMacType(kRb20Model);
  ASSERT_TRUE(table->Save(row)) << table->LastErrorStr();

  auto machines = velmora::machines::createInstance<IOvkMachines>();
  // Loading still succeeds: the failure to create the driver stays on the item, which has no
  // machine, reports msetCLASSNOTSUPPORT and answers false to commands.
  ASSERT_TRUE(machines->LoadFromDB(connection));
  const auto terminalItem = machines->FindMachine(1);
  ASSERT_NE(terminalItem, nullptr);
  EXPECT_EQ(terminalItem->Machine(), nullptr);
  EXPECT_EQ(terminalItem->LastError(), velmora::machines::msetCLASSNOTSUPPORT);
  EXPECT_FALSE(terminalItem->CollectData(home.path() + "records.txt"));
}
