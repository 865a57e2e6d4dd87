// The folder texts of the USB-stick writers: none is refused before anything
// is written (never the root or the current folder), and the day's file goes
// inside the folder given, one '/' between.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "command_fixture.h"
#include "platform/clock.h"

namespace {

class UsbStickFolders : public CommandFixture {
 protected:
  // Every writer gets card 7 (and name "Li" where it takes one), so only the folder text differs
  // between calls.
  int copy(const std::string& which, const char* folder) {
    if (which == "_COPYNAMEX") return callExport<int(const char*, int, const char*, int)>("_COPYNAMEX", folder, 7, "Li", 0);
    if (which == "_COPYCARDX") return callExport<int(const char*, int, int)>("_COPYCARDX", folder, 7, 0);
    return callExport<int(const char*, int, const char*)>("_COPYNAME", folder, 7, "Li");
  }
  // Sorted, so the comparisons do not depend on the order the directory returns.
  static std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

struct Writer {
  const char* name;
  const char* prefix;
};
// Each writer's file name starts with its prefix, followed by the month and day and .DAT.
constexpr Writer kWriters[] = {{"_COPYNAMEX", "NKQ"}, {"_COPYCARDX", "HKQ"}, {"_COPYNAME", "NAM"}};

// The working directory is moved to an empty folder, so a file written relative to the current
// folder would show up there. The root is sampled first, because files may already exist there.
TEST_F(UsbStickFolders, NoFolderIsRefusedAndNothingIsWritten) {
  const std::string current = library().home() + "current";
  std::filesystem::create_directory(current);
  const auto cwd = std::filesystem::current_path();
  const std::string day = velmora::platform::formatLocalNow("%m%d");
  const auto inRoot = [&] {
    return std::filesystem::exists("/NKQ" + day + ".DAT") || std::filesystem::exists("/HKQ" + day + ".DAT");
  };
  const bool inRootBefore = inRoot();
  std::filesystem::current_path(current);
  for (const auto& w : kWriters) {
    // Both a null and an empty folder text must answer -1 with last error -9.
    for (const char* folder : {static_cast<const char*>(nullptr), ""}) {
      SCOPED_TRACE(std::string(w.name) + (folder == nullptr ? " null" : " empty"));
      EXPECT_EQ(copy(w.name, folder), -1);
      EXPECT_EQ(lastError(), -9);
    }
  }
  // Restored before the checks, so the tests that follow run from the original folder.
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(namesIn(current).empty());
  EXPECT_EQ(inRoot(), inRootBefore) << "nothing in the root folder";
}

TEST_F(UsbStickFolders, DayFileGoesInsideTheFolderWithOneSeparator) {
  const std::string stick = library().home() + "stick";
  std::filesystem::create_directory(stick);
  const std::string day = velmora::platform::formatLocalNow("%m%d");
  for (const auto& w : kWriters) {
    // A plain path, one trailing '/' and two trailing '/' must each yield the one file directly
    // inside stick.
    for (const std::string& folder : {stick, stick + "/", stick + "//"}) {
      SCOPED_TRACE(std::string(w.name) + " " + folder);
      // The folder is recreated for every case, so its listing holds only this case's file.
      std::filesystem::remove_all(stick);
      std::filesystem::create_directory(stick);
      copy(w.name, stick.c_str());  // the library has read its settings
      // Removing the warm-up file leaves stick empty before the call being checked.
      std::filesystem::remove(stick + "/" + w.prefix + day + ".DAT");
      // The home listing taken before the call catches any file written next to stick instead of
      // inside it.
      const auto beside = namesIn(library().home());
      EXPECT_EQ(copy(w.name, folder.c_str()), 0);
      EXPECT_EQ(namesIn(stick), std::vector<std::string>{w.prefix + day + ".DAT"});
      EXPECT_EQ(namesIn(library().home()), beside) << "nothing beside it";
    }
  }
}

}  // namespace
