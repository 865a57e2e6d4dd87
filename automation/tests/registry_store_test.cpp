// The store file: transactions, atomic replace, and when it may decide what
// code is loaded.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "automation/object_creation.h"
#include "automation/registry_store.h"
#include "temp_store.h"
#include "test_plugin_ids.h"

using namespace velmora::automation;

namespace {

// Keeps the permission, set-user, set-group and sticky bits and drops the file-type bits, so
// results compare directly with octal modes such as 0644.
mode_t modeOf(const std::string& path) {
  struct stat s {};
  ::stat(path.c_str(), &s);
  return s.st_mode & 07777;
}

// TempStore points the store variable at its own file while it lives. Once its destructor has
// removed the variable, system() falls back to the default path.
TEST(RegistryStore, ComesFromTheEnvironmentOrTheSystemDefault) {
  {
    TempStore temp;
    EXPECT_EQ(RegistryStore::system().file(), temp.file());
  }
  EXPECT_EQ(RegistryStore::system().file(), RegistryStore::kDefaultPath);
}

// A store file never written reads as a tree without keys, and its absence is not a reason for
// distrust.
TEST(RegistryStore, AMissingFileIsAnEmptyTree) {
  TempStore temp;
  EXPECT_TRUE(temp.store().read().subKeyNames().empty());
  EXPECT_FALSE(temp.store().distrustReason().has_value());
}

TEST(RegistryStore, UpdatesPersistAndLeaveNoTemporaryFiles) {
  TempStore temp;
  // The nested folders do not exist yet; the first update must create them.
  const std::string nested = temp.folder() + "etc/velmora/registry";
  RegistryStore store(nested);  // folders are created on the first write
  store.update([](RegistryKey& root) { root.createKey("A").writeDword("n", 1); });
  store.update([](RegistryKey& root) { root.createKey("B").writeString("s", "x"); });

  const RegistryKey root = RegistryStore(nested).read();
  EXPECT_EQ(root.openKey("A")->readDword("n"), 1u);
  EXPECT_EQ(root.openKey("B")->readString("s"), "x");
  // Mask 0022 keeps only the group and other write bits, and the written file must have neither.
  EXPECT_EQ(modeOf(nested) & 0022, 0u);
  // Counts every entry in the store's folder, so a temporary file left over from a replace would
  // raise the count above two.
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(temp.folder() + "etc/velmora")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2u);  // the store and its lock file
}

TEST(RegistryStore, AFailedChangeLeavesTheFileAsItWas) {
  TempStore temp;
  const RegistryStore store = temp.store();
  store.update([](RegistryKey& root) { root.createKey("Keep"); });
  // The callback deletes the key and then throws; the exception must reach the caller, and the
  // deletion must never reach the file.
  EXPECT_THROW(store.update([](RegistryKey& root) {
                 root.deleteKey("Keep");
                 throw std::runtime_error("abandon");
               }),
               std::runtime_error);
  EXPECT_NE(store.read().openKey("Keep"), nullptr);
}

// Each update reads the counter and writes it back plus one, so any two overlapping updates would
// lose an increment. The final value must be exactly 2 × 25 = 50.
TEST(RegistryStore, ConcurrentWritersLoseNothing) {
  TempStore temp;
  constexpr int kWriters = 2;
  constexpr int kIncrements = 25;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&temp] {
      const RegistryStore store = temp.store();  // each with its own lock descriptor
      for (int i = 0; i < kIncrements; ++i) {
        store.update([](RegistryKey& root) {
          RegistryKey& key = root.createKey("Counter");
          key.writeDword("n", key.readDword("n").value_or(0) + 1);
        });
      }
    });
  }
  for (auto& t : writers) t.join();
  EXPECT_EQ(temp.store().read().openKey("Counter")->readDword("n"), unsigned{kWriters * kIncrements});
}

// Text in the wrong format must make both read and update fail with RegistryError, rather than
// being taken as an empty tree or overwritten.
TEST(RegistryStore, ACorruptFileIsAnError) {
  TempStore temp;
  std::ofstream(temp.file()) << "not a store\n";
  EXPECT_THROW(temp.store().read(), RegistryError);
  EXPECT_THROW(temp.store().update([](RegistryKey&) {}), RegistryError);
}

// One row of the trust table: the modes given to the store file and its folder, and whether the
// store should then be trusted.
struct TrustCase {
  mode_t fileMode;
  mode_t folderMode;
  bool trusted;
};

void PrintTo(const TrustCase& c, std::ostream* os) {
  *os << "file " << std::oct << c.fileMode << " folder " << c.folderMode;
}

class RegistryStoreTrust : public testing::TestWithParam<TrustCase> {};

// Worked rows: file 0664 is writable by its group, so it is refused. Folder 0775 is group-writable
// without the sticky bit, so it is refused. Folder 01777 is writable by all but has the sticky
// bit, so a 0644 file in it stays trusted.
TEST_P(RegistryStoreTrust, RefusesFilesOthersCanChange) {
  const TrustCase& c = GetParam();
  TempStore temp;
  temp.store().update([](RegistryKey& root) { root.createKey("A"); });
  ASSERT_EQ(::chmod(temp.file().c_str(), c.fileMode), 0);
  ASSERT_EQ(::chmod(temp.folder().c_str(), c.folderMode), 0);
  EXPECT_EQ(!temp.store().distrustReason().has_value(), c.trusted);
  ::chmod(temp.folder().c_str(), 0700);
}

INSTANTIATE_TEST_SUITE_P(Modes, RegistryStoreTrust,
                         testing::Values(TrustCase{0644, 0755, true}, TrustCase{0600, 0700, true},
                                         TrustCase{0664, 0755, false}, TrustCase{0646, 0755, false},
                                         TrustCase{0666, 0755, false}, TrustCase{0644, 0777, false},
                                         TrustCase{0644, 0775, false}, TrustCase{0644, 0770, false},
                                         TrustCase{0644, 01777, true}));

// Only a folder above the store's own folder is opened to everyone, so the check must walk that
// high and name it.
TEST(RegistryStore, RefusesAnOpenFolderHigherUp) {
  TempStore temp;
  const std::string open = temp.folder() + "open";
  const RegistryStore store(open + "/etc/registry");
  store.update([](RegistryKey& root) { root.createKey("A"); });
  EXPECT_FALSE(store.distrustReason().has_value());
  ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
  const auto reason = store.distrustReason();
  ASSERT_TRUE(reason.has_value());
  // rfind at position 0 tests for a prefix: the reason must begin with the open folder's path and
  // a space, naming that folder rather than the file.
  EXPECT_EQ(reason->rfind(open + " ", 0), 0u) << *reason;
}

// What the store file must not be: each is refused by reading, by
// changing (which leaves it as it was), by velreg and by object creation,
// and none of them hangs or reads without end.
struct StoreKind {
  const char* name;
  std::function<std::string(const std::string& folder)> make;  // the store path
};

void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

// A good store at folder/real, and what it holds.
std::string goodStore(const std::string& folder) {
  // Written before the store under test exists, so the test can show that refusing a link leaves
  // this content untouched.
  RegistryStore(folder + "real").update([](RegistryKey& root) { root.createKey("Kept"); });
  return folder + "real";
}

// Reads the whole file; a missing file gives an empty string.
std::string contentOf(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RegistryStoreKind : public testing::TestWithParam<StoreKind> {};

TEST_P(RegistryStoreKind, IsRefused) {
  TempStore temp;
  const std::string good = goodStore(temp.folder());
  const std::string before = contentOf(good);
  const std::string path = GetParam().make(temp.folder());
  const RegistryStore store(path);
  struct stat kind {};
  // lstat does not follow links, so the test records the entry itself and not a link's target.
  ASSERT_EQ(::lstat(path.c_str(), &kind), 0);

  EXPECT_THROW(store.read(), RegistryError);
  EXPECT_THROW(store.update([](RegistryKey& root) { root.createKey("New"); }), RegistryError);
  // runVelreg gives the exit status or -1, so any nonzero value counts as a refusal.
  EXPECT_NE(runVelreg(path, TEST_PLUGIN_PATH), 0);
  EXPECT_THROW(createObject(store, ClassId(kCounterClassId)), ObjectCreationError);

  struct stat after {};
  ASSERT_EQ(::lstat(path.c_str(), &after), 0);
  // The same type and inode afterwards show that no update renamed a new file over the entry.
  EXPECT_EQ(after.st_mode & S_IFMT, kind.st_mode & S_IFMT);
  EXPECT_EQ(after.st_ino, kind.st_ino);
  EXPECT_EQ(contentOf(good), before);
  // Nothing is created beside what is no store file (a lock next to a device).
  if (!S_ISREG(kind.st_mode)) {
    EXPECT_FALSE(std::filesystem::exists(path + ".lock"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RegistryStoreKind,
    testing::Values(StoreKind{"Fifo",
                              [](const std::string& folder) {
                                // Nothing else opens this FIFO, so a reader waiting for a writer
                                // would hang here.
                                EXPECT_EQ(::mkfifo((folder + "fifo").c_str(), 0644), 0);
                                return folder + "fifo";
                              }},
                    StoreKind{"Device", [](const std::string&) { return std::string("/dev/zero"); }},
                    StoreKind{"LinkToAGoodStore",
                              [](const std::string& folder) {
                                // A relative link pointing to real, the good store in the same
                                // folder. It must be refused even though its target would pass.
                                std::filesystem::create_symlink("real", folder + "link");
                                return folder + "link";
                              }},
                    StoreKind{"OverSize",
                              [](const std::string& folder) {
                                // The header line plus a comment of kMaxFileSize characters
                                // exceeds the limit by a few bytes, so only the size is wrong.
                                const std::string big = folder + "big";
                                // Valid but for its size: one long comment.
                                std::ofstream(big) << "VELMORA REGISTRY 1\n;"
                                                   << std::string(RegistryStore::kMaxFileSize, 'x') << "\n";
                                return big;
                              }},
                    StoreKind{"Folder",
                              [](const std::string& folder) {
                                std::filesystem::create_directory(folder + "folder");
                                return folder + "folder";
                              }}),
    [](const testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST(RegistryStore, RefusesAFileOrFolderOfAnotherUser) {
  // Giving a file away needs root; without it the test is skipped, not failed.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file away";
  TempStore temp;
  temp.store().update([](RegistryKey& root) { root.createKey("A"); });
  // The file is given away first, then its folder. Each is returned to root before the next, so
  // each pass has exactly one foreign owner.
  for (const std::string& given : {temp.file(), temp.folder()}) {
    ASSERT_EQ(::chown(given.c_str(), 65534, 65534), 0);
    const auto reason = temp.store().distrustReason();
    ASSERT_TRUE(reason.has_value()) << given;
    EXPECT_NE(reason->find("belongs to user 65534"), std::string::npos) << *reason;
    ASSERT_EQ(::chown(given.c_str(), 0, 0), 0);
  }
}

}  // namespace
