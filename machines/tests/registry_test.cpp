// The driver registry as the collection offers it: LoadSupportClass,
// ClassIsSupport, GetClassStr, the sorted RegisterMachines list, and the
// class factory of the library.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "automation/object_creation.h"
#include "installed_test_driver.h"
#include "machines/class_factory.h"
#include "machines/macs_error.h"

using namespace velmora::machines;
using velmora::automation::AutomationError;
using velmora::machine::DriverKey;

namespace {

// Builds a driver key for the class `guid` under the name `name`, other fields fixed; the final
// false is what makes model 1303 read back Use232() as false below.
DriverKey fakeKey(const std::string& name, const std::string& guid) {
  return {name, "描述 " + name, guid, "1.0.0.0", "/opt/drivers/", "13", "Orvane", false};
}

// A class ID with no creatable class behind it: keys naming it are listed, but ClassIsSupport
// answers msetCLASSNOTREG for them.
constexpr const char* kUnregisteredClass = "{0D3C4B5A-6978-4A1B-8C2D-3E4F50617283}";

// Each test starts from a store where the test driver is already installed, with a fresh machines
// collection.
class DriverRegistryTest : public testing::Test {
 protected:
  InstalledTestDriver installed_;
  std::shared_ptr<IOvkMachines> machines_ = createInstance<IOvkMachines>();
};

// Keys named "abc" and 5305, which lost its GUID, are left out; the rest are listed in numeric ID
// order, not in the order they were written.
TEST_F(DriverRegistryTest, LoadSupportClassListsCompleteNumericKeysByModelId) {
  installed_.writeKey("1303", fakeKey("ZX47V", kUnregisteredClass));
  installed_.writeKey("5", fakeKey("Five", kUnregisteredClass));
  installed_.writeKey("abc", fakeKey("Letters", kUnregisteredClass));
  installed_.writeKey("5305", fakeKey("No GUID", kUnregisteredClass));
  // Removes the GUID value, so key 5305 is incomplete while still present.
  installed_.store().store().update([](velmora::automation::RegistryKey& root) {
    root.openKey(velmora::machine::driverKeyPath("5305"))->deleteValue("GUID");
  });

  ASSERT_TRUE(machines_->LoadSupportClass());
  const auto classes = machines_->RegisterClasses();
  std::vector<std::int32_t> ids;
  for (std::int32_t i = 0; i < classes->Count(); ++i) ids.push_back(classes->Item(i)->ID());
  EXPECT_EQ(ids, (std::vector<std::int32_t>{5, 1303, kTestModel}));

  const auto driver = classes->GetItemWithID(kTestModel);
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->Name(), "Test terminal");
  EXPECT_EQ(driver->Description(), "测试考勤机");
  EXPECT_EQ(driver->GUID(), kTestDriverClassId);
  EXPECT_EQ(driver->ManufacturerId(), "99");
  EXPECT_EQ(driver->ManufacturerName(), "Orvane");
  EXPECT_TRUE(driver->Use232());
  EXPECT_EQ(driver->Version(), kTestDriverVersion);
  EXPECT_FALSE(classes->GetItemWithID(1303)->Use232());

  // A second load clears the list first, so the count stays 3.
  ASSERT_TRUE(machines_->LoadSupportClass());  // cleared first, not doubled
  EXPECT_EQ(classes->Count(), 3);
}

TEST_F(DriverRegistryTest, LoadSupportClassFailsOnAnUnreadableStore) {
  // Overwrites the store with text that does not parse as a registry.
  std::ofstream(installed_.store().file(), std::ios::trunc) << "not a registry\n";
  EXPECT_FALSE(machines_->LoadSupportClass());
}

// Three outcomes: creatable, key present but class not creatable, and no key; the first case
// expects code 2000 with its own text.
TEST_F(DriverRegistryTest, ClassIsSupportTellsMissingKeysFromClassesThatCannotBeCreated) {
  installed_.writeKey("1303", fakeKey("ZX47V", kUnregisteredClass));
  struct Case {
    std::int32_t model;
    bool supported;
    std::int32_t code;
    const char* text;
  } cases[] = {
      {kTestModel, true, 2000, "无错"},
      {1303, false, msetCLASSNOTREG, "类未注册"},
      {kUnknownModel, false, msetCLASSNOTSUPPORT, "此类不支持"},
  };
  // The model is streamed into each failure message to show which case failed.
  for (const Case& c : cases) {
    EXPECT_EQ(machines_->ClassIsSupport(c.model), c.supported) << c.model;
    EXPECT_EQ(machines_->LastError(), c.code) << c.model;
    EXPECT_EQ(machines_->LastErrorStr(), c.text) << c.model;
  }
}

// The first check reads the store with no key for the model; the key written after it is still
// found, so each check reads the store again.
TEST_F(DriverRegistryTest, SeesDriversInstalledAfterItFirstReadTheStore) {
  EXPECT_FALSE(machines_->ClassIsSupport(kUnknownModel));
  installed_.writeKey(std::to_string(kUnknownModel), fakeKey("Late", kTestDriverClassId));
  EXPECT_TRUE(machines_->ClassIsSupport(kUnknownModel));
  EXPECT_EQ(machines_->GetClassStr(static_cast<velmora::machine::MacType>(kUnknownModel)), "Late");
}

// The class of a model is loaded once per reading of the store, but the
// store's trust is checked every time a driver is made outside a load.
TEST_F(DriverRegistryTest, AStoreOthersMayWriteIsRefusedAfterItsDriversWereLoaded) {
  auto item = createInstance<IMacItem>();  // on its own: the process's shared registry
  ASSERT_TRUE(machines_->ClassIsSupport(kTestModel));
  ASSERT_TRUE(item->ChangeMacType(kTestModel));

  const std::string file = installed_.store().file();
  // With the store writable by others, both the collection and the item refuse the driver they had
  // already loaded, each with its own code.
  ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
  EXPECT_FALSE(machines_->ClassIsSupport(kTestModel));
  EXPECT_EQ(machines_->LastError(), msetCLASSNOTREG);
  EXPECT_FALSE(item->ChangeMacType(kTestModel));
  EXPECT_EQ(item->LastError(), msetCLASSNOTSUPPORT);

  // Restoring owner-only write makes both succeed again, so the refusal is decided anew on each
  // call, not remembered.
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  EXPECT_TRUE(machines_->ClassIsSupport(kTestModel));
  EXPECT_TRUE(item->ChangeMacType(kTestModel));
}

TEST_F(DriverRegistryTest, GetClassStrNamesRegisteredModelsOnly) {
  machines_->FindMachine(1);  // leaves 3005
  EXPECT_EQ(machines_->GetClassStr(static_cast<velmora::machine::MacType>(kTestModel)), "Test terminal");
  // An unregistered model gets a fixed unknown-model text, and the error left by FindMachine stays
  // as it was.
  EXPECT_EQ(machines_->GetClassStr(static_cast<velmora::machine::MacType>(kUnknownModel)), "未知机型");
  EXPECT_EQ(machines_->LastError(), msetMACNONOTEXIST);  // not changed
}

// A duplicate ID makes Add return nullptr and keeps the first record; items sort by ID whatever
// order they were added in.
TEST(RegisterMachines, KeepsOneRecordPerIdInIdOrder) {
  const auto list = createInstance<IRegisterMachines>();
  for (std::int32_t id : {30, 10, 20, 40}) {
    ASSERT_NE(list->Add(id, "n" + std::to_string(id), "", "", "", "", false, ""), nullptr) << id;
  }
  EXPECT_EQ(list->Add(20, "again", "", "", "", "", true, ""), nullptr);
  ASSERT_EQ(list->Count(), 4);
  for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(list->Item(i)->ID(), 10 * (i + 1));
  EXPECT_EQ(list->GetItemWithID(20)->Name(), "n20");
  EXPECT_EQ(list->GetItemWithID(25), nullptr);

  // Removing an absent ID does nothing; removing 10 moves 20 to index 0.
  list->RemoveItemWithID(25);
  list->RemoveItemWithID(10);
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->Item(0)->ID(), 20);
  EXPECT_THROW(list->Item(3), AutomationError);
  EXPECT_THROW(list->Remove(-1), AutomationError);

  std::vector<velmora::automation::Variant> handed;
  // NewEnum returns the list itself, and Next(3) hands out 20, 30 and 40 as variants.
  EXPECT_EQ(list->NewEnum(), list);
  EXPECT_TRUE(list->Next(3, handed));
  EXPECT_EQ(handed[2].object<IRegisterMachine>()->ID(), 40);
}

// Each class is made in the process, and IOvkMachines also through a temporary store after
// runVelreg has registered the library there.
TEST(ClassFactory, CreatesEveryClassDirectlyAndThroughTheStore) {
  EXPECT_NE(createInstance<IOvkMachines>(), nullptr);
  EXPECT_NE(createInstance<IMacItem>(), nullptr);
  EXPECT_NE(createInstance<IMachineDB>(), nullptr);
  EXPECT_NE(createInstance<IRegisterMachine>(), nullptr);
  EXPECT_NE(createInstance<IRegisterMachines>(), nullptr);

  TempStore store;
  ASSERT_EQ(runVelreg(store, MACHINES_LIBRARY_PATH), 0);
  const auto object = velmora::automation::createObjectAs<IOvkMachines>(
      store.store(), velmora::automation::ClassId(kClassIdOf<IOvkMachines>));
  EXPECT_NE(object, nullptr);
}

}  // namespace
