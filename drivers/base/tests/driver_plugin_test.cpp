// A driver library from installation to removal: registered with velreg
// into a store of its own, found by model id, created by class identifier,
// called through IMachine, then unregistered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "automation/object_creation.h"
#include "automation/server_registration.h"
#include "automation/tests/temp_store.h"
#include "drivers/base/driver_registry_key.h"
#include "machine/class_factory.h"
#include "machine/tx_error.h"
#include "test_driver_ids.h"

using namespace velmora::drivers;
using namespace velmora::machine;
using velmora::automation::AutomationError;
using velmora::automation::ClassId;
using velmora::automation::CreationFailure;
using velmora::automation::ObjectCreationError;
using velmora::automation::RegistryKey;

namespace {

// Runs createMachine and expects it to throw ObjectCreationError, returning the failure kind it
// carries. If creation succeeds, it records a non-fatal test failure and returns creationFailed,
// so the caller's comparison still has a value to check.
CreationFailure creationFailure(const velmora::automation::RegistryStore& store, const std::string& classText) {
  try {
    createMachine(store, classText);
  } catch (const ObjectCreationError& e) {
    return e.failure();
  }
  ADD_FAILURE() << "created " << classText;
  return CreationFailure::creationFailed;
}

// Each test gets a fresh TempStore, and SetUp registers the test driver into it with velreg. A
// non-zero exit code fails the assertion there, which stops the test before its body runs.
class InstalledDriver : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(runVelreg(temp_, TEST_DRIVER_PATH), 0); }

  // Goes through the same lookup a caller with only a model id would use: it reads the driver key
  // for the model id, then creates the class by the key's guid. It throws when the key is missing.
  std::shared_ptr<IMachine> createByModelId() {
    const auto key = readDriverKey(temp_.store().read(), kTestDriverModelId);
    if (!key) throw std::runtime_error("no driver key");
    return createMachine(temp_.store(), key->guid);
  }

  TempStore temp_;
};

TEST_F(InstalledDriver, WritesTheDriverRegistryKey) {
  const RegistryKey root = temp_.store().read();
  const auto key = readDriverKey(root, kTestDriverModelId);
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->name, "Test terminal");
  EXPECT_EQ(key->description, "测试考勤机");
  EXPECT_EQ(key->guid, kTestDriverClassId);
  EXPECT_EQ(key->version, kTestDriverVersion);
  // The stored path is the library's folder with a trailing "/", and it is resolved through
  // canonical, so a relative TEST_DRIVER_PATH still compares equal.
  EXPECT_EQ(key->path, std::filesystem::canonical(TEST_DRIVER_PATH).parent_path().string() + "/");
  EXPECT_EQ(key->manufacturerId, "99");
  EXPECT_EQ(key->manufacturerName, "Orvane");
  EXPECT_TRUE(key->use232);
  // Besides the bool that readDriverKey gives back, the raw key holds Use232 as the DWORD 1.
  EXPECT_EQ(root.openKey(driverKeyPath(kTestDriverModelId))->readDword("Use232"), 1u);
  // After one registration, the machines key has exactly one subkey, named by the test model id.
  EXPECT_EQ(root.openKey(kMachinesKey)->subKeyNames(), std::vector<std::string>{kTestDriverModelId});
}

TEST_F(InstalledDriver, IsCreatedByModelIdAndServesIMachine) {
  const auto machine = createByModelId();
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(machine->MachineType(), kTestDriverMachineType);
  EXPECT_EQ(machine->LastError(), metNOTHING);  // the driver's start value
  EXPECT_EQ(machine->LastErrorStr(), "");
  EXPECT_TRUE(machine->CanCollectData());
  EXPECT_FALSE(machine->CanSetMacNo());

  machine->setComNo(2);
  machine->setIP(" 10.1.2.3 ");
  EXPECT_EQ(machine->ComNo(), 2);
  EXPECT_EQ(machine->IP(), "10.1.2.3");

  std::string clock = "stale";
  // The output string is overwritten, not appended to, and a successful command resets LastError
  // to 0.
  EXPECT_TRUE(machine->GetDateTime(1, clock));
  EXPECT_EQ(clock, "2007-04-18 08:05:00");
  EXPECT_EQ(machine->LastError(), 0);

  // Collected records read back with ParseRecord.
  TempFolder folder;
  const std::string file = folder.path() + "records.txt";
  // For machine 3 the test driver writes two lines: a "$"-filled card number with two-digit
  // machine text, and a ten-digit machine text. The checks show that ParseRecord drops the '$'
  // fill but keeps leading zeros, and reads machine 3 from both widths.
  ASSERT_TRUE(machine->CollectData(3, file));
  std::ifstream in(file);
  std::vector<std::shared_ptr<IKQRecord>> records;
  for (std::string line; std::getline(in, line);) records.push_back(machine->ParseRecord(line));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]->No(), "1234");
  EXPECT_EQ(records[0]->NoType(), 1);
  EXPECT_EQ(records[0]->MacNo(), 3);
  EXPECT_EQ(records[0]->IOType(), 1);
  EXPECT_EQ(records[1]->No(), "0000012345");
  EXPECT_EQ(records[1]->MacNo(), 3);
  // The second line's time text "17:30" gives hour 17.
  EXPECT_EQ(records[1]->RecordDateTime().parts().hour, 17);
}

// When the driver fails with no text (CheckComm) or with no cause at all (ClearData), the base
// class supplies the code and text listed in the table. A driver's own text, as in the file case,
// is passed through unchanged.
TEST_F(InstalledDriver, EveryFalseAnswerCarriesACause) {
  const auto machine = createByModelId();
  const struct {
    const char* command;
    std::function<bool()> call;
    std::int32_t code;
    const char* text;
  } cases[] = {
      {"unsupported", [&] { return machine->SetMacNo(1, 2); }, metMETHODNOSUPPORT, "指定方法不支持"},
      {"code without text", [&] { return machine->CheckComm(2); }, metMACNORESPONE, "考勤机无回应"},
      {"no cause given", [&] { return machine->ClearData(1); }, metEXECERROR, "执行中出错"},
      {"file not created", [&] { return machine->CollectData(1, "/nonexistent/dir/r.txt"); }, metEXECERROR,
       "cannot create /nonexistent/dir/r.txt"},
  };
  // All cases run on one machine in order, so each case also shows that the previous case's error
  // was replaced. The closing CheckComm(1) shows that success resets the code to 0.
  for (const auto& c : cases) {
    EXPECT_FALSE(c.call()) << c.command;
    EXPECT_EQ(machine->LastError(), c.code) << c.command;
    EXPECT_EQ(machine->LastErrorStr(), c.text) << c.command;
  }
  EXPECT_TRUE(machine->CheckComm(1));
  EXPECT_EQ(machine->LastError(), 0);
}

TEST_F(InstalledDriver, FillsTheCallersCollectionsAndAddsToTheCounters) {
  const auto machine = createByModelId();
  auto fps = createInstance<IFPItems>();
  std::int32_t templates = 5, cards = 0;
  // The counters are added to, not reset. templates starts at 5 and gains the two fingerprints,
  // giving 7. The entry numbered 10 counts as a card, giving 1. All three entries belong to the
  // single person with staff id 7.
  ASSERT_TRUE(machine->UpLoadFP(1, fps, templates, cards));
  EXPECT_EQ(templates, 7);
  EXPECT_EQ(cards, 1);
  ASSERT_EQ(fps->Count(), 1);
  EXPECT_EQ(fps->FindByStafId(7)->FPS()->Count(), 3);
}

TEST_F(InstalledDriver, ReportsEscapingExceptionsAsAutomationErrors) {
  const auto machine = createByModelId();
  try {
    // DoInitMac throws std::runtime_error, and the caller receives an AutomationError whose source
    // is the ProgId and whose description is the exception's text.
    machine->InitMac(1);
    ADD_FAILURE() << "no automation error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.source(), kTestDriverProgId);
    EXPECT_EQ(e.description(), "terminal on fire");
  }
  std::shared_ptr<IKQRecord> record;
  // The hour "25" makes ParseRecord throw instead of returning, so record keeps its null start
  // value.
  EXPECT_THROW(record = machine->ParseRecord("0000001234" "25:00" "20070418" "01" "1"), AutomationError);
  EXPECT_EQ(record, nullptr);
}

TEST_F(InstalledDriver, IsCreatedByProgIdToo) {
  EXPECT_EQ(createMachine(temp_.store(), kTestDriverProgId)->MachineType(), kTestDriverMachineType);
}

TEST_F(InstalledDriver, RegisteringAgainLeavesOneKeyWithTheNewValues) {
  // Name is changed first so that the second registration has to overwrite existing values rather
  // than only create them.
  temp_.store().update([](RegistryKey& root) {
    root.createKey(driverKeyPath(kTestDriverModelId)).writeString("Name", "tampered");
  });
  ASSERT_EQ(runVelreg(temp_, TEST_DRIVER_PATH), 0);
  const RegistryKey root = temp_.store().read();
  EXPECT_EQ(readDriverKey(root, kTestDriverModelId)->name, "Test terminal");
  EXPECT_EQ(root.openKey(kMachinesKey)->subKeyNames().size(), 1u);
}

TEST_F(InstalledDriver, UnregisteringRemovesTheKeyAndTheClass) {
  const std::string guid = readDriverKey(temp_.store().read(), kTestDriverModelId)->guid;
  // The "-u " prefix makes velreg unregister. After that, neither the guid read beforehand nor the
  // ProgId can be created.
  ASSERT_EQ(runVelreg(temp_, std::string("-u ") + TEST_DRIVER_PATH), 0);
  const RegistryKey root = temp_.store().read();
  EXPECT_EQ(root.openKey(driverKeyPath(kTestDriverModelId)), nullptr);
  EXPECT_FALSE(readDriverKey(root, kTestDriverModelId).has_value());
  EXPECT_EQ(creationFailure(temp_.store(), guid), CreationFailure::classNotRegistered);
  EXPECT_EQ(creationFailure(temp_.store(), kTestDriverProgId), CreationFailure::classNotRegistered);
}

TEST_F(InstalledDriver, IsNotLoadedFromARelativePathOrAStoreOthersCanChange) {
  const std::filesystem::path plugin = std::filesystem::canonical(TEST_DRIVER_PATH);
  temp_.store().update([&](RegistryKey& root) {
    const velmora::automation::ServerClass entry{ClassId(kTestDriverClassId), kTestDriverProgId};
    velmora::automation::registerServerClasses(root, "./" + plugin.filename().string(), std::span(&entry, 1));
  });
  // Changes the whole process's current directory to the library's folder, so the relative path
  // would find the file. Creation must still refuse it with untrustedServerPath.
  std::filesystem::current_path(plugin.parent_path());
  EXPECT_EQ(creationFailure(temp_.store(), kTestDriverClassId), CreationFailure::untrustedServerPath);

  ASSERT_EQ(runVelreg(temp_, TEST_DRIVER_PATH), 0);  // the absolute path again
  // The store is registered again with the absolute path, then made writable by everyone (0666).
  // Creation now refuses with untrustedStore.
  ASSERT_EQ(::chmod(temp_.file().c_str(), 0666), 0);
  EXPECT_EQ(creationFailure(temp_.store(), kTestDriverClassId), CreationFailure::untrustedStore);
}

// A key counts as a driver only when all its values are present. A model id with no key gives
// nothing, and so does a key from which GUID has been deleted.
TEST(DriverRegistryKey, AKeyLackingAValueIsNotADriver) {
  RegistryKey root;
  writeDriverKey(root, "1011", {"RB20", "card terminal", "{56EE6363-A64F-4D25-B824-98C1880CC411}", "1.0",
                                "/opt/velmora/lib/", "10", "Orvane", true});
  ASSERT_TRUE(readDriverKey(root, "1011").has_value());
  EXPECT_FALSE(readDriverKey(root, "1012").has_value());
  root.openKey(driverKeyPath("1011"))->deleteValue("GUID");
  EXPECT_FALSE(readDriverKey(root, "1011").has_value());
}

}  // namespace
