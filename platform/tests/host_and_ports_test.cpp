/*
 * Tests for the host folder lookup, the COM port device mapping, the append-only log and the
 * folder helpers. hostFolder and comDevicePath read the VELMORA_HOME environment variable, so
 * these tests set and unset it in the process, and a value set here stays for the tests that run
 * after.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/com_ports.h"
#include "platform/host_folder.h"
#include "platform/log_file.h"
#include "temp_folder.h"

namespace vp = velmora::platform;

TEST(HostFolder, EnvironmentOverridesTheExecutableFolder) {
  ::unsetenv("VELMORA_HOME");
  std::string exeFolder = vp::hostFolder();
  // Without the variable, the folder is the one holding the running executable, with a trailing
  // slash added.
  EXPECT_EQ(exeFolder, std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/");

  ::setenv("VELMORA_HOME", "/some/where", 1);
  EXPECT_EQ(vp::hostFolder(), "/some/where/");
  ::setenv("VELMORA_HOME", "", 1);
  // An empty value counts as unset and falls back to the executable's folder.
  EXPECT_EQ(vp::hostFolder(), exeFolder);
}

TEST(ComPorts, MappedByPortsIniElseTtyS) {
  TempFolder home;
  ::setenv("VELMORA_HOME", home.path().c_str(), 1);
  EXPECT_EQ(vp::comDevicePath(1), "/dev/ttyS0");
  std::ofstream(home.path() + "ports.ini") << "[Ports]\ncom3=/dev/ttyUSB0\n";
  EXPECT_EQ(vp::comDevicePath(3), "/dev/ttyUSB0");
  // A port without an entry in ports.ini maps to ttyS with its number minus one, so com8 gives
  // ttyS7.
  EXPECT_EQ(vp::comDevicePath(8), "/dev/ttyS7");
}

TEST(AppendLog, AppendsAcrossOpensAndClosesOnFailure) {
  TempFolder dir;
  const std::string path = dir.path() + "x.log";
  {
    vp::AppendLog log;
    ASSERT_TRUE(log.open(path));
    log.writeLine("one");
  }
  vp::AppendLog log;
  ASSERT_TRUE(log.open(path));
  log.writeLine("two");
  log.close();
  log.writeLine("ignored");  // closed: nothing happens
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  // Lines end in CR LF, and the second open appended after the first line instead of truncating
  // the file.
  EXPECT_EQ(s.str(), "one\r\ntwo\r\n");

  EXPECT_FALSE(log.open(dir.path() + "missing/folder.log"));
  EXPECT_FALSE(log.isOpen());
  // /dev/full accepts the open and fails every write.
  ASSERT_TRUE(log.open("/dev/full"));
  log.writeLine("lost");
  // A failed write closes the log, so isOpen turns false after the write to /dev/full.
  EXPECT_FALSE(log.isOpen());
}

TEST(HostFolder, EnsureFolderCreatesOneLevel) {
  TempFolder dir;
  EXPECT_TRUE(vp::ensureFolder(dir.path() + "log"));
  EXPECT_TRUE(vp::ensureFolder(dir.path() + "log"));
  // Only the last level is created; a missing parent makes the call fail.
  EXPECT_FALSE(vp::ensureFolder(dir.path() + "a/b"));
  EXPECT_EQ(vp::folderOf("/x/y/z.txt"), "/x/y/");
  EXPECT_EQ(vp::folderOf("z.txt"), "");
}
