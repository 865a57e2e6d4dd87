// End to end: the test driver plug-in installed in a store of the test's
// own; a collection loaded from the database makes one item per row,
// each with the driver registered for its model, and the items forward
// commands to their drivers with their machine numbers.
#include <fstream>

#include "machine_table_fixture.h"
#include "machines/macs_error.h"
#include "platform/tests/temp_folder.h"

using namespace velmora::machines;
using velmora::machine::MacType;

namespace {

// Saves three terminals in the order 3, 1, 2, so the loaded order checks sorting by machine
// number. Terminal 2 uses a model no driver is registered for.
class LoadFromDBTest : public MachineTableTest {
 protected:
  void SetUp() override {
    MachineTableTest::SetUp();
    // Stops when the base SetUp skipped the test or failed fatally, since there is then no table
    // to fill.
    if (IsSkipped() || HasFatalFailure()) return;
    for (auto [macNo, model] : {std::pair{3, kTestModel}, {1, kTestModel}, {2, kUnknownModel}}) {
      auto item = newItem(macNo);
      item->setMacType(static_cast<std::int16_t>(model));
      item->setPC_Name("pc-" + std::to_string(macNo));
      // An ASSERT here ends SetUp at once, leaving the later rows unsaved.
      ASSERT_TRUE(machineDB_->Save(item)) << machineDB_->LastErrorStr();
    }
    // Written by other software: this library never writes it.
    run(onPostgres() ? "Update MACHINE Set LastReadTime = Cast(? As Timestamp) Where MacNo = ?"
                     : "Update MACHINE Set LastReadTime = ? Where MacNo = ?",
        {{"time", velmora::db::ParamType::varChar, 19, "2024-05-06 07:08:09"},
         {"macNo", velmora::db::ParamType::smallInt, 2, 1}});
  }

  std::shared_ptr<IOvkMachines> machines_ = createInstance<IOvkMachines>();
};

TEST_F(LoadFromDBTest, MakesOneItemPerRowWithItsDriver) {
  ASSERT_TRUE(machines_->LoadFromDB(connection_)) << machines_->LastErrorStr();
  EXPECT_EQ(machines_->LastError(), 2000);
  EXPECT_EQ(machines_->LastErrorStr(), "无错");
  EXPECT_EQ(machines_->DBConn(), connection_);
  ASSERT_EQ(machines_->Count(), 3);

  // Item(0) is terminal 1 although it was saved second, so items come in machine-number order.
  // Fields other than the model and PC name come from newItem.
  const auto first = machines_->Item(0);
  EXPECT_EQ(first->MachineNo(), 1);
  EXPECT_GT(first->ID(), 0);
  EXPECT_EQ(first->MacName(), "Gate 1");
  EXPECT_EQ(first->MacType(), kTestModel);
  EXPECT_EQ(first->ComNo(), 2);
  EXPECT_EQ(first->ComSpeed(), 19200);
  EXPECT_EQ(first->Address(), "Hall 1");
  EXPECT_EQ(first->IP(), "10.1.1.1");
  EXPECT_EQ(first->PC_Name(), "pc-1");
  EXPECT_EQ(first->LastReadTime(), "2024-05-06 07:08:09");
  // Item(2) is terminal 3, whose LastReadTime was never set: a null column reads as an empty
  // string.
  EXPECT_EQ(machines_->Item(2)->LastReadTime(), "");  // null
  const auto driver = first->Machine();
  ASSERT_NE(driver, nullptr);
  // The driver receives the row's machine number, port, speed and IP.
  EXPECT_EQ(driver->MachineType(), kTestDriverMachineType);
  EXPECT_EQ(driver->MachineNo(), 1);
  EXPECT_EQ(driver->ComNo(), 2);
  EXPECT_EQ(driver->ComSpeed(), 19200);
  EXPECT_EQ(driver->IP(), "10.1.1.1");

  const auto unserved = machines_->Item(1);
  EXPECT_EQ(unserved->MachineNo(), 2);
  // A row with an unknown model still yields an item with no driver and msetCLASSNOTSUPPORT.
  // Commands on it then fail with msetMacObjectNotCreate.
  EXPECT_EQ(unserved->Machine(), nullptr);
  EXPECT_EQ(unserved->MacType(), kUnknownModel);
  EXPECT_EQ(unserved->LastError(), msetCLASSNOTSUPPORT);
  EXPECT_FALSE(unserved->CheckComm());
  EXPECT_EQ(unserved->LastError(), msetMacObjectNotCreate);

  const auto third = machines_->FindMachine(3);
  ASSERT_NE(third, nullptr);
  // Each item gets a driver object of its own, not a shared one per model.
  EXPECT_NE(third->Machine(), driver);  // a driver of its own
  EXPECT_TRUE(first->CheckComm());      // only terminal 1 answers
  EXPECT_FALSE(third->CheckComm());
  EXPECT_EQ(third->LastErrorStr(), "考勤机无回应");
  TempFolder folder;
  ASSERT_TRUE(third->CollectData(folder.path() + "records.txt"));
  std::ifstream records(folder.path() + "records.txt");
  std::string line;
  std::getline(records, line);
  // The record line carries the machine number as two digits at offset 23, showing the driver of
  // terminal 3 wrote it.
  EXPECT_EQ(line.substr(23, 2), "03");
}

TEST_F(LoadFromDBTest, AddAndTheRegistryQueriesAnswerForRegisteredAndUnknownModels) {
  ASSERT_TRUE(machines_->LoadFromDB(connection_));
  const auto added = machines_->Add(4, 1, static_cast<MacType>(kTestModel));
  ASSERT_NE(added, nullptr);
  ASSERT_NE(added->Machine(), nullptr);
  EXPECT_EQ(added->Machine()->MachineNo(), 4);
  const auto unserved = machines_->Add(5, 1, static_cast<MacType>(kUnknownModel));
  ASSERT_NE(unserved, nullptr);
  EXPECT_EQ(unserved->Machine(), nullptr);
  // Machine number 2 came from the table, so Add refuses it with nullptr and msetMACNOEXIST.
  EXPECT_EQ(machines_->Add(2, 1, static_cast<MacType>(kTestModel)), nullptr);  // loaded from the table
  EXPECT_EQ(machines_->LastError(), msetMACNOEXIST);

  EXPECT_TRUE(machines_->ClassIsSupport(kTestModel));
  EXPECT_EQ(machines_->LastError(), 2000);
  EXPECT_FALSE(machines_->ClassIsSupport(kUnknownModel));
  EXPECT_EQ(machines_->LastError(), msetCLASSNOTSUPPORT);
  EXPECT_EQ(machines_->GetClassStr(static_cast<MacType>(kTestModel)), "Test terminal");
  // A model with no registered driver is named "未知机型".
  EXPECT_EQ(machines_->GetClassStr(static_cast<MacType>(kUnknownModel)), "未知机型");

  added->setDBProxy(machineDB_);  // an added terminal is stored like any other
  ASSERT_TRUE(added->Save());
  // A null connection reloads through the one kept from the earlier load. Four items show that the
  // added terminal's Save wrote a row.
  ASSERT_TRUE(machines_->LoadFromDB(nullptr));
  EXPECT_EQ(machines_->Count(), 4);
  EXPECT_NE(machines_->FindMachine(4)->Machine(), nullptr);
}

// After a good load of three items, the table is replaced by one that lacks most columns. The
// failed reload returns kLoadFailed and leaves the list empty, not holding the old items.
TEST_F(LoadFromDBTest, ATableThatCannotBeReadLeavesAnEmptyList) {
  ASSERT_TRUE(machines_->LoadFromDB(connection_));
  run("Drop Table MACHINE");
  run("Create Table MACHINE ( ID Integer, MacNo Integer )");
  EXPECT_FALSE(machines_->LoadFromDB(nullptr));
  EXPECT_EQ(machines_->LastError(), kLoadFailed);
  EXPECT_NE(machines_->LastErrorStr(), "");  // the database's message
  EXPECT_EQ(machines_->Count(), 0);
}

// The table is dropped before a fresh connection loads, so LoadFromDB must create it. It then
// reads back no rows.
TEST_F(MachineTableTest, LoadFromDBCreatesAMissingTable) {
  const auto fresh = velmora::db::newDBConnection();
  fresh->Open(database_->connectionString());
  run("Drop Table If Exists MACHINE");
  const auto machines = createInstance<IOvkMachines>();
  ASSERT_TRUE(machines->LoadFromDB(fresh)) << machines->LastErrorStr();
  EXPECT_EQ(machines->Count(), 0);
  EXPECT_EQ(rowCount(), 0);
}

}  // namespace
