/*
 * Tests for KQDLL.INI and the error table. readSettingsFile works in the folder named by
 * VELMORA_HOME. It creates a missing file with defaults and gives absent keys their read defaults,
 * which can differ from those written, such as CARDLEN 6 written but 0 read. An older DLLVERSION
 * is returned for one reading while the file is rewritten with the current one. errorText maps
 * each code in its table to a fixed text and any other code to an empty string.
 */
#include "termlink/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/ini_file.h"
#include "platform/tests/temp_folder.h"
#include "termlink/errors.h"

using namespace termlink;

namespace {

struct Home {
  TempFolder dir;
  // VELMORA_HOME is set before any reading, so readSettingsFile resolves the file and KQTXTPATH
  // against this temporary folder.
  Home() { ::setenv("VELMORA_HOME", dir.path().c_str(), 1); }
  std::string ini() const { return dir.path() + "KQDLL.INI"; }
};

}  // namespace

TEST(Settings, MissingFileIsCreatedWithItsDefaults) {
  Home home;
  TParamInfo p = readSettingsFile();
  EXPECT_EQ(p.DLLVERSION, "3.0-20070418");
  EXPECT_EQ(p.CARDLEN, 6);
  EXPECT_EQ(p.IPNOTYPE, 1);
  EXPECT_EQ(p.ISOVERFILE, 1);
  EXPECT_EQ(p.ISDELERECORD, 1);
  EXPECT_EQ(p.KQTXTPATH, home.dir.path());
  EXPECT_EQ(p.ISRECLOG, 0);
  EXPECT_EQ(p.FORMAT, 0);
  velmora::platform::IniFile ini(home.ini());
  EXPECT_EQ(ini.readString("DATABASE", "ISINSERTSQL", "?"), "0");
  // The new file holds ISSHOWFORM, ISCHECKDOWN and Language but no FORMAT, which reads as 0.
  EXPECT_FALSE(ini.read("PARAM", "FORMAT").has_value());
  for (const char* key : {"ISSHOWFORM", "ISCHECKDOWN", "Language"}) EXPECT_TRUE(ini.read("PARAM", key)) << key;
}

TEST(Settings, MissingKeysTakeTheirReadDefaultsAndOldVersionIsRewritten) {
  Home home;
  // A lower-case section and lower-case keys are still found, so lookups ignore case.
  std::ofstream(home.ini()) << "[param]\ndllversion=2.1-old\nformat=2\nkqtxtpath=\nisreclog=1\n";
  TParamInfo p = readSettingsFile();
  EXPECT_EQ(p.DLLVERSION, "2.1-old");  // kept until the next reading
  EXPECT_EQ(p.CARDLEN, 0);
  EXPECT_EQ(p.ISOVERFILE, 0);
  EXPECT_EQ(p.ISSHOWFORM, 1);
  EXPECT_EQ(p.FORMAT, 2);
  EXPECT_EQ(p.ISRECLOG, 1);
  // An empty KQTXTPATH is replaced by the host folder.
  EXPECT_EQ(p.KQTXTPATH, home.dir.path());  // empty: the host folder
  EXPECT_EQ(readSettingsFile().DLLVERSION, "3.0-20070418");
}

TEST(Settings, UnreadableFileGivesDefaultsWithoutCrashing) {
  Home home;
  // With a folder at the file's path, reading falls back to read defaults instead of failing.
  std::filesystem::create_directory(home.ini());  // a folder where the file should be
  TParamInfo p = readSettingsFile();
  EXPECT_EQ(p.CARDLEN, 0);
  EXPECT_EQ(p.KQTXTPATH, home.dir.path());
}

TEST(Errors, TextsOfTheTable) {
  EXPECT_STREQ(errorText(-2), "COM port is opened and failed! ");
  EXPECT_STREQ(errorText(-10), "After transmits the initial,Has not received to ACK!");
  EXPECT_STREQ(errorText(-3), "This IP address Can't Connect ,Request timed out!");
  // Zero, positive and out-of-range codes all give empty text.
  for (int code : {0, 1, -11, 2000}) EXPECT_STREQ(errorText(code), "") << code;
}
