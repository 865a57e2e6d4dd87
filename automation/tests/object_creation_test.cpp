// Creating objects through the store: registration with velreg, loading
// the plug-in, and every way creation fails.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "automation/enum_variant.h"
#include "automation/object_creation.h"
#include "automation/server_registration.h"
#include "temp_store.h"
#include "test_plugin_ids.h"

using namespace velmora::automation;

namespace {

// A type the counter object does not implement, so asking for it gives noInterface.
class OtherInterface : public AutomationObject {};

class ObjectCreation : public testing::Test {
 protected:
  // Each test starts from a fresh temporary store with the test plug-in registered by velreg; exit
  // code 0 means it was registered.
  void SetUp() override { ASSERT_EQ(runVelreg(temp_, TEST_PLUGIN_PATH), 0); }

  // Records `classId` as served by the library at `path`.
  void recordClass(const char* classId, const std::string& path) {
    // Goes through update, so it writes the store file as velreg does. Recording an id again
    // overwrites the path, because registerServerClasses reuses existing keys.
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
  // ProgIDs resolve without regard to case, like every registry name.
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
  // The counter yields numbers starting at 1, so the second item is 2.
  EXPECT_EQ(items[1].as<std::int32_t>(), 2);
  // Each creation is a new object.
  auto second = createObjectAs<IEnumVariant>(temp_.store(), ClassId(kCounterClassId));
  EXPECT_NE(second, counter);
  second->Next(1, items);
  // A second object starts its count again at 1.
  EXPECT_EQ(items[0].as<std::int32_t>(), 1);
}

TEST_F(ObjectCreation, UnregisteringRemovesTheClasses) {
  // "-u" removes the class key and the ProgID key, and creation then reports that the class is not
  // registered.
  ASSERT_EQ(runVelreg(temp_, std::string("-u ") + TEST_PLUGIN_PATH), 0);
  const RegistryKey root = temp_.store().read();
  EXPECT_EQ(root.openKey(std::string("SOFTWARE\\Classes\\CLSID\\") + kCounterClassId), nullptr);
  EXPECT_EQ(root.openKey("SOFTWARE\\Classes\\VelTest.Counter"), nullptr);
  EXPECT_EQ(failureOf(kCounterClassId), CreationFailure::classNotRegistered);
}

TEST_F(ObjectCreation, TellsWhyCreationFailed) {
  const char* unserved = "{0F2B6C1E-94A7-4D3B-8E5C-6A1D0B7F2E48}";
  recordClass(unserved, std::filesystem::canonical(TEST_PLUGIN_PATH).string());
  // The plug-in loads but does not serve this id, which gives classNotAvailable rather than
  // classNotRegistered.
  EXPECT_EQ(failureOf(unserved), CreationFailure::classNotAvailable);
  EXPECT_EQ(failureOf(kFailingClassId), CreationFailure::creationFailed);
  EXPECT_EQ(failureOf("{11111111-2222-3333-4444-555555555555}"), CreationFailure::classNotRegistered);

  // Recording the same id again replaces its path; every path below loads nothing that serves it.
  recordClass(unserved, AUTOMATION_LIBRARY_PATH);  // loads, but serves nothing
  EXPECT_EQ(failureOf(unserved), CreationFailure::noFactory);
  recordClass(unserved, temp_.folder() + "missing.so");
  EXPECT_EQ(failureOf(unserved), CreationFailure::serverNotLoadable);
  // The store file exists but is no shared object, so loading fails just as it does for a missing
  // file.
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
  // Moving into the plug-in's folder makes the relative name resolvable, so the refusal comes from
  // the path being relative, not from the file being absent.
  std::filesystem::current_path(plugin.parent_path());
  recordClass(kCounterClassId, plugin.filename().string());  // would load from here
  EXPECT_EQ(failureOf(kCounterClassId), CreationFailure::untrustedServerPath);
}

// Where a copy of the test plug-in is put, inside the test's own folder
// (mode 0700, under the sticky /tmp): `arrange` builds the place and
// returns the path to record; a refusal names `blamed` (under the folder).
struct PluginPlace {
  const char* name;
  std::function<std::string(const std::string& folder)> arrange;
  // Whether creation is expected to succeed; when false, `blamed` must appear in the error
  // message.
  bool loads;
  const char* blamed = "";
  bool givesAway = false;  // needs root to give a file to another user
};

// A uid the tests give files and folders to; chown to it needs root, which is what givesAway
// marks.
constexpr uid_t kOtherUser = 65534;

// chmod after creation sets the exact mode, including the sticky bit, whatever the umask. A group
// id of -1 leaves the group unchanged. The trailing '/' lets the result be chained.
std::string madeFolder(const std::string& path, mode_t mode, uid_t owner = ::geteuid()) {
  std::filesystem::create_directory(path);
  EXPECT_EQ(::chmod(path.c_str(), mode), 0);
  EXPECT_EQ(::chown(path.c_str(), owner, static_cast<gid_t>(-1)), 0);
  return path + "/";
}

std::string pluginCopy(const std::string& folder, mode_t mode = 0755, uid_t owner = ::geteuid()) {
  const std::string copy = folder + "plugin.so";
  std::filesystem::copy_file(TEST_PLUGIN_PATH, copy);
  EXPECT_EQ(::chmod(copy.c_str(), mode), 0);
  EXPECT_EQ(::chown(copy.c_str(), owner, static_cast<gid_t>(-1)), 0);
  return copy;
}

// A relative target resolves against the link's own folder.
std::string linkTo(const std::string& link, const std::string& target) {
  std::filesystem::create_symlink(target, link);
  return link;
}

// gtest prints the place's name in messages instead of the struct's bytes.
void PrintTo(const PluginPlace& place, std::ostream* os) { *os << place.name; }

class PluginTrust : public ObjectCreation, public testing::WithParamInterface<PluginPlace> {};

TEST_P(PluginTrust, LoadsOnlyWhatNoOtherUserCanChange) {
  const PluginPlace& place = GetParam();
  // chown to another user fails without root, so those places cannot be built.
  if (place.givesAway && ::geteuid() != 0) GTEST_SKIP() << "needs root to give files away";
  const std::string folder = temp_.folder();
  recordClass(kCounterClassId, place.arrange(folder));
  if (place.loads) {
    EXPECT_NE(createObjectAs<IEnumVariant>(temp_.store(), ClassId(kCounterClassId)), nullptr);
    return;
  }
  try {
    createObject(temp_.store(), ClassId(kCounterClassId));
    ADD_FAILURE() << "loaded";
  } catch (const ObjectCreationError& e) {
    EXPECT_EQ(e.failure(), CreationFailure::untrustedServerPath) << e.what();
    // The message must name exactly `folder + blamed` followed by a space, so blaming "lib" means
    // the folder, not the plug-in inside it.
    EXPECT_NE(std::string(e.what()).find(": " + folder + place.blamed + " "), std::string::npos) << e.what();
  }
}

// The sticky open folder loads because sticky folders are excepted. OpenFolderHigherUp shows that
// every folder above the file is checked. The two link cases show that the folders of both the
// link and its target are checked.
INSTANTIATE_TEST_SUITE_P(
    Places, PluginTrust,
    testing::Values(
        PluginPlace{"TrustedFolder", [](auto f) { return pluginCopy(madeFolder(f + "lib", 0755)); }, true},
        PluginPlace{"StickyOpenFolder", [](auto f) { return pluginCopy(madeFolder(f + "tmp", 01777)); }, true},
        PluginPlace{"LinkToATrustedFile",
                    [](auto f) { return linkTo(pluginCopy(madeFolder(f + "lib", 0755)) + ".1", "plugin.so"); },
                    true},
        PluginPlace{"FileOfAnotherUser",
                    [](auto f) { return pluginCopy(madeFolder(f + "lib", 0755), 0644, kOtherUser); }, false,
                    "lib/plugin.so", true},
        PluginPlace{"WorldWritableFile", [](auto f) { return pluginCopy(madeFolder(f + "lib", 0755), 0777); },
                    false, "lib/plugin.so"},
        PluginPlace{"GroupWritableFile", [](auto f) { return pluginCopy(madeFolder(f + "lib", 0755), 0775); },
                    false, "lib/plugin.so"},
        PluginPlace{"OpenFolder", [](auto f) { return pluginCopy(madeFolder(f + "lib", 0777)); }, false, "lib"},
        PluginPlace{"GroupWritableFolder", [](auto f) { return pluginCopy(madeFolder(f + "lib", 0775)); }, false,
                    "lib"},
        PluginPlace{"FolderOfAnotherUser",
                    [](auto f) { return pluginCopy(madeFolder(f + "lib", 0755, kOtherUser)); }, false, "lib",
                    true},
        PluginPlace{"OpenFolderHigherUp",
                    [](auto f) { return pluginCopy(madeFolder(madeFolder(f + "open", 0777) + "lib", 0755)); },
                    false, "open"},
        PluginPlace{"LinkIntoAnOpenFolder",
                    [](auto f) {
                      // The plug-in itself lies in the open folder; only the link is in the
                      // trusted one.
                      pluginCopy(madeFolder(f + "open", 0777));
                      return linkTo(madeFolder(f + "lib", 0755) + "plugin.so", "../open/plugin.so");
                    },
                    false, "open"},
        PluginPlace{"LinkInAnOpenFolder",
                    [](auto f) {
                      // The plug-in lies in the trusted folder; the link is in the open one.
                      pluginCopy(madeFolder(f + "lib", 0755));
                      return linkTo(madeFolder(f + "open", 0777) + "plugin.so", f + "lib/plugin.so");
                    },
                    false, "open"}),
    [](const testing::TestParamInfo<PluginPlace>& info) { return std::string(info.param.name); });

TEST_F(ObjectCreation, RefusesAStoreOthersCanChange) {
  // A store writable by others is refused, even though the plug-in it names is trusted.
  ASSERT_EQ(::chmod(temp_.file().c_str(), 0666), 0);
  EXPECT_EQ(failureOf(kCounterClassId), CreationFailure::untrustedStore);
}

TEST(Velreg, RefusesAMissingForeignOrUnsafeLibrary) {
  TempStore temp;
  // velreg exits with 2 when it refuses a library.
  EXPECT_EQ(runVelreg(temp, temp.folder() + "missing.so"), 2);
  EXPECT_EQ(runVelreg(temp, pluginCopy(madeFolder(temp.folder() + "open", 0777))), 2);
  // The two refusals before this line left the store without any key.
  EXPECT_TRUE(temp.store().read().subKeyNames().empty());
  EXPECT_EQ(runVelreg(temp, AUTOMATION_LIBRARY_PATH), 2);  // no registration exports
  EXPECT_EQ(runVelreg(temp, ""), 2);
}

}  // namespace
