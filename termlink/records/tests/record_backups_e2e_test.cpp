// Backups that never replace one another, raw records that reach the disk
// before the terminal may count them as taken, and file names that stay in
// the folder they were given.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <set>

#include "records_fixture.h"
#include "sim/card/record.h"

namespace {

using Convert = int(const char*, const char*);

std::string oldRaw() {
  std::string bytes;
  for (auto p : threePunches()) {
    p.machine = 2;
    const auto b = velsim::encode_old_type_record(p, 6);
    bytes.append(b.begin(), b.end());
  }
  return bytes;
}

std::string newRaw() {
  std::string bytes;
  for (const auto& p : threePunches()) {
    const auto b = velsim::encode_new_type_record(p);
    bytes.append(b.begin(), b.end());
  }
  return bytes;
}

// One canteen record: 2007-04-18 12:30:45, kind 5, card 806157, +20, terminal 7.
std::string canteenRecord() {
  const std::uint8_t b[] = {7, 4, 18, 12, 30, 45, 5, 0, 0x0C, 0x4D, 0x0D, 43, 0, 0, 20, 0, 7};
  return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

// The local time `offset` seconds from now, as backup names carry it.
std::string stampIn(int offset) {
  const std::time_t when = std::time(nullptr) + offset;
  std::tm tm{};
  localtime_r(&when, &tm);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &tm);
  return text;
}


std::string regexOf(const std::string& text) { return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)"); }

class RecordBackupTest : public RecordsFixture {
 protected:
  std::string stick() { return home() + "stick/"; }
};

// Every backup an operation writes while files of its names stand for the
// whole time it may take: the standing files stay as they were, and the
// operation's files take counter 2, all with one time.
TEST_F(RecordBackupTest, BackupsOfOneSecondNeverReplaceEachOther) {
  start(70);
  std::filesystem::create_directory(stick());
  struct Case {
    std::string name;
    std::function<std::string()> folder;  // of the backups
    std::string prefix;
    std::vector<std::string> tails;     // the operation's backups
    std::vector<std::string> standing;  // the tails whose names are taken
    std::function<int()> run;
    int expected;
  };
  const auto download = [this](Target t) { return [this, t] { return call(t, "_DOWNLOADS"); }; };
  const auto downBak = [this] { return home() + "DownBak/"; };
  const std::string lanOldJh = std::string(ip(Target{true, false})).substr(std::string(ip(Target{true, false})).size() - 2);
  const std::vector<Case> cases = {
      {"serial new-type", downBak, "K", {"_01.BIN", "_31.TXT"}, {"_01.BIN", "_31.TXT"}, download({false, true}), 3},
      {"LAN new-type, machine 1 as well", downBak, "K", {"_01.BIN", "_31.TXT"}, {"_01.BIN", "_31.TXT"},
       download({true, true}), 3},
      {"only the text backup's name taken", downBak, "K", {"_01.BIN", "_31.TXT"}, {"_31.TXT"}, download({false, true}),
       3},
      {"serial old-type", downBak, "K", {".DAT", "_02.TXT"}, {".DAT", "_02.TXT"}, download({false, false}), 3},
      {"LAN old-type", downBak, "K", {".DAT", "_" + lanOldJh + ".TXT"}, {".DAT", "_" + lanOldJh + ".TXT"},
       download({true, false}), 3},
      {"_CONVERFILE of a .BIN file", downBak, "K", {".TXT"}, {".TXT"},
       [this] {
         writeText(stick() + "RAW_01.BIN", newRaw());
         return exported<Convert>("_CONVERFILE")(stick().c_str(), "RAW_01.BIN");
       },
       0},
      {"_CONVERXFFILE", [this] { return stick() + "DownBak/"; }, "K", {"_.TXT"}, {"_.TXT"},
       [this] {
         writeText(stick() + "XF.DAT", canteenRecord());
         return exported<Convert>("_CONVERXFFILE")(stick().c_str(), "XF");
       },
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearBackups();
    std::filesystem::remove_all(stick() + "DownBak");
    std::filesystem::create_directories(c.folder());
    std::vector<std::string> standing;
    for (int offset = -1; offset <= 15; ++offset) {
      for (const auto& tail : c.standing) {
        standing.push_back(c.prefix + stampIn(offset) + tail);
        writeText(c.folder() + standing.back(), "an earlier download's backup");
      }
    }
    for (const Target t : kAllTargets) store(t, threePunches());

    EXPECT_EQ(c.run(), c.expected);

    for (const auto& name : standing) EXPECT_EQ(readText(c.folder() + name), "an earlier download's backup") << name;
    std::set<std::string> stamps;
    for (const auto& tail : c.tails) {
      const auto dot = tail.rfind('.');
      const auto written = namesIn(c.folder(), c.prefix + R"((\d{14}))" + regexOf(tail.substr(0, dot)) + "-2" +
                                                   regexOf(tail.substr(dot)));
      ASSERT_EQ(written.size(), 1u) << tail;
      EXPECT_NE(readText(c.folder() + written[0]), "an earlier download's backup");
      stamps.insert(written[0].substr(c.prefix.size(), 14));
    }
    EXPECT_EQ(stamps.size(), 1u) << "the files of one operation keep one time and counter";
    EXPECT_EQ(namesIn(c.folder(), ".*").size(), standing.size() + c.tails.size()) << "nothing else was written";
    for (const Target t : kAllTargets) terminal(t).update([](velsim::TerminalState& s) { s.records.clear(); });
  }
}

// Downloads whose records cannot all be saved: what is on disk, what the
// operator is told, and whether the terminal still offers the records.
TEST_F(RecordBackupTest, RawRecordsReachTheDiskBeforeTheTerminalMayClearThem) {
  start(0);
  writeText(home() + "not-a-folder", "a file where the record folder should be");
  struct Case {
    const char* name;
    Target target;
    rlim_t diskRoom;        // bytes one file may hold
    bool noBackupFolder;    // KQTXTPATH names a file
    int error;
    const char* rawBackup;  // pattern of the raw backup that holds the records; none: nothing kept
    int nextDownload;       // what the terminal then still offers
  };
  // The raw backups hold 33 (new-type) or 18 (old-type) bytes, the record
  // files 81 or 69.
  const Case cases[] = {
      {"new-type, record file too large", {false, true}, 50, false, -9, R"(K\d{14}_01\.BIN)", -2},
      {"old-type, record file too large", {false, false}, 50, false, -9, R"(K\d{14}\.DAT)", 3},
      {"new-type, raw backup too large", {false, true}, 10, false, -9, nullptr, 3},
      {"old-type, raw backup too large", {false, false}, 10, false, -9, nullptr, 3},
      {"new-type, no backup folder", {false, true}, RLIM_INFINITY, true, -1, nullptr, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearBackups();
    hooks.messages.clear();
    const Target t = c.target;
    store(t, threePunches());
    if (c.noBackupFolder) settings({{"KQTXTPATH", home() + "not-a-folder/"}});
    {
      FullDisk full(c.diskRoom);
      EXPECT_EQ(call(t, "_DOWNLOADS"), t.newType ? -2 : -1);
    }
    EXPECT_EQ(lastError(), c.error);
    settings({});
    EXPECT_FALSE(std::filesystem::exists(home() + "KQREC.TXT"));
    EXPECT_EQ(hooks.messages.size(), 1u);
    const std::string told = hooks.messages.empty() ? "" : hooks.messages[0];
    if (c.rawBackup != nullptr) {
      const auto kept = backups(c.rawBackup);
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(backups().size(), 1u) << "no text backup";
      EXPECT_EQ(backup(kept[0]).size(), t.newType ? 33u : 18u);
      EXPECT_NE(told.find("|系统错误 : Cannot write file \"" + home() + "KQREC.TXT\""), std::string::npos) << told;
      EXPECT_NE(told.find("The downloaded records are kept in \"" + home() + "DownBak/" + kept[0] + "\"."),
                std::string::npos)
          << told;
    } else {
      EXPECT_TRUE(backups().empty());
    }
    EXPECT_EQ(call(t, "_DOWNLOADS"), c.nextDownload) << "records the terminal still offers";
    std::filesystem::remove(home() + "KQREC.TXT");
    terminal(t).update([](velsim::TerminalState& s) { s.records.clear(); });
  }
}

// Folder texts that are empty, or end with or without '/', for the
// conversions: names go inside the folder, one '/' between, and an empty
// folder is not the current one.
TEST_F(RecordBackupTest, ConversionsKeepTheirFilesInsideTheFolderGiven) {
  start(0);
  const std::string dir = home() + "stick";
  const auto cwd = std::filesystem::current_path();
  struct Case {
    std::string folder;
    const char* name;
    int result;
    const char* written;  // beside the raw file, or nothing
  };
  const Case cases[] = {
      {dir, "K1_01.BIN", 0, "K1_01.TXT"},
      {dir + "//", "K2_01.BIN", 0, "K2_01.TXT"},
      {dir + "/", "BIN", -1, nullptr},
      {dir + "/", ".BIN", -1, nullptr},
      {"", "K3_01.BIN", -1, nullptr},
      {dir, "OLD.DAT", 0, "OLD.TXT"},
      {"", "OLD.DAT", 1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder + " | " + c.name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    std::filesystem::current_path(dir);
    const bool bin = std::string(c.name).ends_with("BIN");
    writeText(dir + "/" + c.name, bin ? newRaw() : oldRaw());
    auto before = namesIn(home(), ".*");
    std::erase(before, "DownBak");
    EXPECT_EQ(exported<Convert>("_CONVERFILE")(c.folder.c_str(), c.name), c.result);
    std::filesystem::current_path(cwd);
    if (c.written != nullptr) {
      EXPECT_TRUE(std::filesystem::exists(dir + "/" + c.written));
    }
    const auto inDir = namesIn(dir, R"(.*\.TXT)");
    EXPECT_EQ(inDir.size(), c.written != nullptr ? 1u : 0u);
    auto after = namesIn(home(), ".*");
    std::erase(after, "DownBak");
    EXPECT_EQ(after, before) << "nothing beside the folder";
    if (!bin && c.written != nullptr) {
      EXPECT_EQ(namesIn(dir + "/DownBak", R"(K\d{14}\.DAT)").size(), 1u) << "backups inside the folder";
    }
  }
  std::filesystem::remove_all(dir);
  std::filesystem::create_directory(dir);
  std::filesystem::current_path(dir);
  writeText(dir + "/XF.DAT", canteenRecord());
  EXPECT_EQ(exported<Convert>("_CONVERXFFILE")("", "XF"), 1);
  EXPECT_EQ(exported<Convert>("_CONVERXFFILE")(nullptr, "XF"), 1);
  std::filesystem::current_path(cwd);
  EXPECT_EQ(namesIn(dir, ".*"), std::vector<std::string>{"XF.DAT"});
  EXPECT_EQ(exported<Convert>("_CONVERXFFILE")((dir + "//").c_str(), "XF"), 0);
  EXPECT_EQ(namesIn(dir, ".*"), (std::vector<std::string>{"DownBak", "XF.DAT", "XF.TXT"}));
}

}  // namespace
