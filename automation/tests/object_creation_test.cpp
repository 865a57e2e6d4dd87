// Creating objects through the store: registration with velreg, loading
// the plug-in, and every way creation fails.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "automation/enum_variant.h"
#include "automation/object_creation.h"
#include "automation/server_registration.h"
#include "temp_store.h"
#include "test_plugin_ids.h"

using namespace velmora::automation;

namespace {

class OtherInterface : public AutomationObject {};

class ObjectCreation : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(runVelreg(temp_, TEST_PLUGIN_PATH), 0); }

  // Records `classId` as served by the library at `path`.
  void recordClass(const char* classId, const std::string& path) {
    temp_.store().update([&](RegistryKey& root) {
      const ServerClass entry{ClassId(classId), "VelTest.Extra"};
      registerServerClasses(root, path, std::span(&entry, 1));
    });
  }

  CreationFailure failureOf(const char* classId) {
    try {
      createObject(temp_.store(), ClassId(classId));
    } catch (const ObjectCreationError& e) {
      return e.failure();
    }
    ADD_FAILURE() << "created " << classId;
    return CreationFailure::creationFailed;
  }

  TempStore temp_;
};

TEST_F(ObjectCreation, VelregRecordsTheClassesWithTheAbsolutePath) {
  const RegistryKey root = temp_.store().read();
  EXPECT_EQ(serverPathOf(root, ClassId(kCounterClassId)),
            std::filesystem::canonical(TEST_PLUGIN_PATH).string());
  EXPECT_EQ(resolveClassText(root, "VelTest.Counter"), ClassId(kCounterClassId));
  EXPECT_EQ(resolveClassText(root, "velTEST.counter"), ClassId(kCounterClassId));
  EXPECT_EQ(resolveClassText(root, "VelTest.Nothing"), std::nullopt);
  const RegistryKey* server =
      root.openKey(std::string("SOFTWARE\\Classes\\CLSID\\") + kCounterClassId + "\\InprocServer32");
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->readString("ThreadingModel"), "Both");
}

TEST_F(ObjectCreation, CreatesTheObjectThroughThePluginFactory) {
  auto counter = createObjectAs<IEnumVariant>(temp_.store(), ClassId(kCounterClassId));
  std::vector<Variant> items;
  EXPECT_TRUE(counter->Next(2, items));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].as<std::int32_t>(), 2);
  // Each creation is a new object.
  auto second = createObjectAs<IEnumVariant>(temp_.store(), ClassId(kCounterClassId));
  EXPECT_NE(second, counter);
  second->Next(1, items);
  EXPECT_EQ(items[0].as<std::int32_t>(), 1);
}

TEST_F(ObjectCreation, UnregisteringRemovesTheClasses) {
  ASSERT_EQ(runVelreg(temp_, std::string("-u ") + TEST_PLUGIN_PATH), 0);
  const RegistryKey root = temp_.store().read();
  EXPECT_EQ(root.openKey(std::string("SOFTWARE\\Classes\\CLSID\\") + kCounterClassId), nullptr);
  EXPECT_EQ(root.openKey("SOFTWARE\\Classes\\VelTest.Counter"), nullptr);
  EXPECT_EQ(failureOf(kCounterClassId), CreationFailure::classNotRegistered);
}

TEST_F(ObjectCreation, TellsWhyCreationFailed) {
  const char* unserved = "{0F2B6C1E-94A7-4D3B-8E5C-6A1D0B7F2E48}";
  recordClass(unserved, std::filesystem::canonical(TEST_PLUGIN_PATH).string());
  EXPECT_EQ(failureOf(unserved), CreationFailure::classNotAvailable);
  EXPECT_EQ(failureOf(kFailingClassId), CreationFailure::creationFailed);
  EXPECT_EQ(failureOf("{11111111-2222-3333-4444-555555555555}"), CreationFailure::classNotRegistered);

  recordClass(unserved, AUTOMATION_LIBRARY_PATH);  // loads, but serves nothing
  EXPECT_EQ(failureOf(unserved), CreationFailure::noFactory);
  recordClass(unserved, temp_.folder() + "missing.so");
  EXPECT_EQ(failureOf(unserved), CreationFailure::serverNotLoadable);
  recordClass(unserved, temp_.file());  // a file, but no shared object
  EXPECT_EQ(failureOf(unserved), CreationFailure::serverNotLoadable);

  try {
    createObjectAs<OtherInterface>(temp_.store(), ClassId(kCounterClassId));
    ADD_FAILURE() << "no interface check";
  } catch (const ObjectCreationError& e) {
    EXPECT_EQ(e.failure(), CreationFailure::noInterface);
  }
}

TEST_F(ObjectCreation, RefusesARelativeServerPath) {
  const std::filesystem::path plugin = std::filesystem::canonical(TEST_PLUGIN_PATH);
  std::filesystem::current_path(plugin.parent_path());
  recordClass(kCounterClassId, plugin.filename().string());  // would load from here
  EXPECT_EQ(failureOf(kCounterClassId), CreationFailure::untrustedServerPath);
}

TEST_F(ObjectCreation, RefusesAServerOthersCanChange) {
  const std::string copy = temp_.folder() + "copy.so";
  std::filesystem::copy_file(TEST_PLUGIN_PATH, copy);
  ASSERT_EQ(::chmod(copy.c_str(), 0777), 0);
  recordClass(kCounterClassId, copy);
  EXPECT_EQ(failureOf(kCounterClassId), CreationFailure::untrustedServerPath);
}

TEST_F(ObjectCreation, RefusesAStoreOthersCanChange) {
  ASSERT_EQ(::chmod(temp_.file().c_str(), 0666), 0);
  EXPECT_EQ(failureOf(kCounterClassId), CreationFailure::untrustedStore);
}

TEST(Velreg, FailsForAMissingOrForeignLibrary) {
  TempStore temp;
  EXPECT_EQ(runVelreg(temp, temp.folder() + "missing.so"), 2);
  EXPECT_EQ(runVelreg(temp, AUTOMATION_LIBRARY_PATH), 2);  // no registration exports
  EXPECT_EQ(runVelreg(temp, ""), 2);
}

}  // namespace
