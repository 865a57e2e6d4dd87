// The link-layer exports of the shared libraries, loaded as a host program
// loads them, against simulated terminals.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "loaded_library.h"
#include "platform/ini_file.h"
#include "sim/card/card_terminal.h"
#include "sim/card/pty_line.h"
#include "sim/card/tcp_endpoint.h"

namespace {

using GetText = const char*();
using GetInt = int();
using CodeToText = const char*(int);
using IntToInt = int(int);
using SerialProbe = int(int, int);
using LanProbe = int(const char*);

using velsim::Generation;

// Builds a simulated terminal of the given generation; the machine number is narrowed to one byte.
std::shared_ptr<velsim::CardTerminal> terminal(Generation gen, int machine) {
  return std::make_shared<velsim::CardTerminal>(gen, static_cast<std::uint8_t>(machine));
}

// Only COM1 points at a real device; COM2 to COM8 point at paths that don't exist, so only COM1
// can open.
void mapCom1(const std::string& home, const std::string& device) {
  writeText(home + "ports.ini", "[Ports]\nCOM1=" + device + "\nCOM2=/nonexistent/2\nCOM3=/nonexistent/3\n"
            "COM4=/nonexistent/4\nCOM5=/nonexistent/5\nCOM6=/nonexistent/6\nCOM7=/nonexistent/7\n"
            "COM8=/nonexistent/8\n");
}

}  // namespace

// The load alone creates KQDLL.INI and the log folder, and sets KQTXTPATH to the host folder with
// its trailing slash.
TEST(Exports, SettingsFileIsCreatedAtLoad) {
  LoadedLibrary lib;
  const std::string ini = lib.home() + "KQDLL.INI";
  ASSERT_TRUE(std::filesystem::exists(ini));
  EXPECT_STREQ(lib.get<GetText>("_GETVERSION")(), "3.0-20070418");
  EXPECT_TRUE(std::filesystem::is_directory(lib.home() + "log"));
  velmora::platform::IniFile file(ini);
  EXPECT_EQ(file.readString("PARAM", "KQTXTPATH", ""), lib.home());
}

TEST(Exports, OtherVersionTextIsKeptForTheLoadAndRewrittenInTheFile) {
  // The prepare step writes an older settings file before the load.
  LoadedLibrary lib("libtermlink.so", [](const std::string& home) {
    writeText(home + "KQDLL.INI", "[PARAM]\r\nDLLVERSION=2.5-20050101\r\nCARDLEN=10\r\n");
  });
  // For this load the version export reports the file's old text, while the file itself now holds
  // the current version and keeps its other keys.
  EXPECT_STREQ(lib.get<GetText>("_GETVERSION")(), "2.5-20050101");
  velmora::platform::IniFile file(lib.home() + "KQDLL.INI");
  EXPECT_EQ(file.readString("PARAM", "DLLVERSION", ""), "3.0-20070418");
  EXPECT_EQ(file.readString("PARAM", "CARDLEN", ""), "10");
}

TEST(Exports, ErrorTexts) {
  LoadedLibrary lib;
  auto message = lib.get<CodeToText>("_GETLASTERRORMSG");
  EXPECT_STREQ(message(-4), "Cannot connect the IP address!");
  EXPECT_STREQ(message(-9), "Failed to Save File!");
  // A code outside the table gives a non-null empty string, and looking up texts leaves the last
  // error at 0.
  const char* outside = message(42);
  ASSERT_NE(outside, nullptr);
  EXPECT_STREQ(outside, "");
  EXPECT_EQ(lib.get<GetInt>("_GETLASTERROR")(), 0);
}

TEST(Exports, IsNewOldOverSerialAndLan) {
  velsim::PtyLine line({terminal(Generation::NewType, 1), terminal(Generation::OldType, 2)});
  velsim::TcpEndpoint fresh("127.0.0.11", terminal(Generation::NewType, 1));
  velsim::TcpEndpoint old("127.0.0.12", terminal(Generation::OldType, 1));
  LoadedLibrary lib("libtermlink.so", [&](const std::string& home) { mapCom1(home, line.path()); });
  auto isNewOld = lib.get<SerialProbe>("_ISNEWOLD");
  auto lanIsNewOld = lib.get<LanProbe>("_LANISNEWOLD");
  // The arguments are machine then starting port, and the result is 1 for new type, 0 for old.
  EXPECT_EQ(isNewOld(1, 1), 1);
  EXPECT_EQ(isNewOld(2, 1), 0);
  // Starting at COM5, ports 5 to 8 can't open, so the search continues from COM1, where machine 2
  // answers.
  EXPECT_EQ(isNewOld(2, 5), 0);  // the search wraps round to COM1
  EXPECT_EQ(lanIsNewOld("127.0.0.11"), 1);
  EXPECT_EQ(lanIsNewOld("127.0.0.12"), 0);
  EXPECT_EQ(lib.get<GetInt>("_GETLASTERROR")(), 0);
}

TEST(Exports, IsNewOldFailures) {
  velsim::PtyLine line({terminal(Generation::NewType, 1)});
  LoadedLibrary lib("libtermlink.so", [&](const std::string& home) { mapCom1(home, line.path()); });
  auto isNewOld = lib.get<SerialProbe>("_ISNEWOLD");
  auto lanIsNewOld = lib.get<LanProbe>("_LANISNEWOLD");
  auto lastError = lib.get<GetInt>("_GETLASTERROR");
  // Every failing call returns -1 and leaves its own code in the last error: -10 for a wrong wake
  // answer, -2 for a port outside 1..8, -3 for an unusable address, -4 when nothing listens.
  struct Case { std::function<int()> call; int error; const char* what; };
  const Case cases[] = {
      {[&] { line.terminal(1).faults().wrong_wakeup_answer.arm(0x41); return isNewOld(1, 1); }, -10, "wrong answer"},
      {[&] { return isNewOld(1, 0); }, -2, "port 0"},
      {[&] { return isNewOld(1, 9); }, -2, "port 9"},
      {[&] { return lanIsNewOld(nullptr); }, -3, "null address"},
      {[&] { return lanIsNewOld("not an address"); }, -3, "text"},
      {[&] { return lanIsNewOld("127.0.0.13"); }, -4, "nobody listening"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.call(), -1) << c.what;
    EXPECT_EQ(lastError(), c.error) << c.what;
  }
  // After the failing cases the armed wrong answer no longer applies and the probe succeeds.
  EXPECT_EQ(isNewOld(1, 1), 1);  // the line works again
}

TEST(Exports, StartAndStopCommHoldAPortOpen) {
  velsim::PtyLine line({terminal(Generation::OldType, 1)});
  LoadedLibrary lib("libtermlink.so", [&](const std::string& home) { mapCom1(home, line.path()); });
  // The handle is positive once a port is held open; STOPCOMM with it returns 0.
  int handle = lib.get<IntToInt>("_STARTCOMM")(3);  // 3..8 are missing: COM1 opens
  EXPECT_GT(handle, 0);
  EXPECT_EQ(lib.get<IntToInt>("_STOPCOMM")(handle), 0);
  // A zero handle and socket values 0 and -1 are accepted and return 0.
  EXPECT_EQ(lib.get<IntToInt>("_STOPCOMM")(0), 0);
  EXPECT_EQ(lib.get<IntToInt>("_LANCLOSESOCK")(-1), 0);
  EXPECT_EQ(lib.get<IntToInt>("_LANCLOSESOCK")(0), 0);
}

TEST(Exports, TheTwoLibrariesKeepSeparateState) {
  LoadedLibrary termlink("libtermlink.so", [](const std::string& home) {
    writeText(home + "ports.ini", "[Ports]\nCOM1=/nonexistent/1\n");
  });
  LoadedLibrary rb20new("librb20new.so");
  // Both libraries are loaded into one process, yet a failure in libtermlink leaves librb20new's
  // last error at 0.
  EXPECT_EQ(termlink.get<LanProbe>("_LANISNEWOLD")("bad"), -1);
  EXPECT_EQ(termlink.get<GetInt>("_GETLASTERROR")(), -3);
  EXPECT_EQ(rb20new.get<GetInt>("_GETLASTERROR")(), 0);
  EXPECT_STREQ(rb20new.get<GetText>("_GETVERSION")(), "3.0-20070418");
}
