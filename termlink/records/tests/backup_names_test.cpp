// Backup names taken by writers side by side: threads of one process and
// separate processes.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "platform/tests/temp_folder.h"
#include "termlink/records/record_files.h"

namespace termlink::records {
namespace {

constexpr int kWriters = 4;
// Four writers of 25 downloads each, two files a download: 200 files in the end.
constexpr int kBackupsEach = 25;

// Each writer makes its own names (as each download does) and writes its
// backups, each telling who wrote it.
void writeBackups(const std::string& folder, int writer) {
  for (int i = 0; i < kBackupsEach; ++i) {
    // A new object each round takes a fresh time with counter 1, so rounds within one second
    // collide and must climb the counter.
    BackupNames names(folder, "K");
    const std::string who = std::to_string(writer) + "/" + std::to_string(i);
    // The .BIN is written with "_01.TXT" as partner, so its counter is one where the .TXT name was
    // free; the .TXT then follows on that counter.
    if (!names.write("_01.BIN", "raw " + who, nullptr, {"_01.TXT"}) || !names.write("_01.TXT", "text " + who, nullptr))
      ADD_FAILURE() << who;
  }
}

std::string contentOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(BackupNames, WritersSideBySideNeverShareAName) {
  for (const bool processes : {false, true}) {
    SCOPED_TRACE(processes ? "processes" : "threads");
    TempFolder folder;
    if (processes) {
      std::vector<pid_t> children;
      for (int w = 0; w < kWriters; ++w) {
        const pid_t child = ::fork();
        // The child leaves through _exit with status 1 when its copy of the test saw a failure, so
        // the parent learns of it only through the exit status.
        if (child == 0) {
          writeBackups(folder.path() + ".", w);
          ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        children.push_back(child);
      }
      for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      }
    } else {
      std::vector<std::thread> threads;
      for (int w = 0; w < kWriters; ++w) threads.emplace_back(writeBackups, folder.path() + ".", w);
      for (auto& t : threads) t.join();
    }
    // Every backup is there once, and each text backup has the counter of
    // its raw backup.
    std::set<std::string> contents;
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
      ++files;
      const std::string name = e.path().filename();
      const std::string content = contentOf(e.path());
      contents.insert(content);
      if (content.starts_with("raw ")) {
        std::string partner = name;
        partner.replace(partner.rfind(".BIN"), 4, ".TXT");
        // The .TXT beside each .BIN must hold the same writer and round, which shows that the pair
        // shares one time and one counter.
        EXPECT_EQ(contentOf(folder.path() + partner), "text " + content.substr(4)) << name;
      }
    }
    EXPECT_EQ(files, 2u * kWriters * kBackupsEach);
    // As many distinct contents as files means no backup replaced another.
    EXPECT_EQ(contents.size(), files);
  }
}

TEST(BackupNames, CounterGoesBeforeTheExtension) {
  TempFolder folder;
  const std::string dir = folder.path() + "DownBak";
  std::filesystem::create_directory(dir);
  BackupNames names(dir, "DC");
  const std::string first = names.path("_01.BIN");
  ASSERT_TRUE(names.write("_01.BIN", "a", nullptr));
  // The copy has the same time and counter 1, so its first write finds the name taken and lands on
  // -2, and its second lands on -3.
  BackupNames again = names;
  ASSERT_TRUE(again.write("_01.BIN", "b", nullptr));
  ASSERT_TRUE(again.write("_01.BIN", "c", nullptr));
  const std::string stem = first.substr(0, first.size() - 4);
  EXPECT_EQ(contentOf(first), "a");
  EXPECT_EQ(contentOf(stem + "-2.BIN"), "b");
  EXPECT_EQ(contentOf(stem + "-3.BIN"), "c");
  // first ends in "_01.BIN", seven characters; counter 3 stays with the object, so a ".DAT" tail
  // gives the bare stem plus "-3.DAT".
  EXPECT_EQ(again.path(".DAT"), first.substr(0, first.size() - 7) + "-3.DAT");
  std::string failure;
  // With a missing folder writeNewFile fails, write gives nothing, and the reason carries the
  // system's error text.
  EXPECT_FALSE(BackupNames(folder.path() + "missing", "K").write(".DAT", "x", &failure));
  EXPECT_NE(failure.find("No such file or directory"), std::string::npos) << failure;
}

}  // namespace
}  // namespace termlink::records
