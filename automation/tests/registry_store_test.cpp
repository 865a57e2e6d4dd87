// The store file: transactions, atomic replace, and when it may decide what
// code is loaded.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "automation/registry_store.h"
#include "temp_store.h"

using namespace velmora::automation;

namespace {

mode_t modeOf(const std::string& path) {
  struct stat s {};
  ::stat(path.c_str(), &s);
  return s.st_mode & 07777;
}

TEST(RegistryStore, ComesFromTheEnvironmentOrTheSystemDefault) {
  {
    TempStore temp;
    EXPECT_EQ(RegistryStore::system().file(), temp.file());
  }
  EXPECT_EQ(RegistryStore::system().file(), RegistryStore::kDefaultPath);
}

TEST(RegistryStore, AMissingFileIsAnEmptyTree) {
  TempStore temp;
  EXPECT_TRUE(temp.store().read().subKeyNames().empty());
  EXPECT_FALSE(temp.store().distrustReason().has_value());
}

TEST(RegistryStore, UpdatesPersistAndLeaveNoTemporaryFiles) {
  TempStore temp;
  const std::string nested = temp.folder() + "etc/velmora/registry";
  RegistryStore store(nested);  // folders are created on the first write
  store.update([](RegistryKey& root) { root.createKey("A").writeDword("n", 1); });
  store.update([](RegistryKey& root) { root.createKey("B").writeString("s", "x"); });

  const RegistryKey root = RegistryStore(nested).read();
  EXPECT_EQ(root.openKey("A")->readDword("n"), 1u);
  EXPECT_EQ(root.openKey("B")->readString("s"), "x");
  EXPECT_EQ(modeOf(nested) & 0022, 0u);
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
  EXPECT_THROW(store.update([](RegistryKey& root) {
                 root.deleteKey("Keep");
                 throw std::runtime_error("abandon");
               }),
               std::runtime_error);
  EXPECT_NE(store.read().openKey("Keep"), nullptr);
}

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

TEST(RegistryStore, ACorruptFileIsAnError) {
  TempStore temp;
  std::ofstream(temp.file()) << "not a store\n";
  EXPECT_THROW(temp.store().read(), RegistryError);
  EXPECT_THROW(temp.store().update([](RegistryKey&) {}), RegistryError);
}

struct TrustCase {
  mode_t fileMode;
  mode_t folderMode;
  bool trusted;
};

void PrintTo(const TrustCase& c, std::ostream* os) {
  *os << "file " << std::oct << c.fileMode << " folder " << c.folderMode;
}

class RegistryStoreTrust : public testing::TestWithParam<TrustCase> {};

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
                                         TrustCase{0644, 01777, true}));

}  // namespace

namespace {

TEST(RegistryStore, RefusesAFileOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file away";
  TempStore temp;
  temp.store().update([](RegistryKey& root) { root.createKey("A"); });
  ASSERT_EQ(::chown(temp.file().c_str(), 65534, 65534), 0);
  EXPECT_TRUE(temp.store().distrustReason().has_value());
}

}  // namespace
