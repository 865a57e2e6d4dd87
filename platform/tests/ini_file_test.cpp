/*
 * Tests for IniFile: lookups ignore the case of section and key names and trim spaces, and readInt
 * takes a leading number. Writes change one line in place and keep comments, blank lines, order
 * and the file's line endings. Non-UTF-8 files are read as GBK, and failures return false or no
 * value instead of throwing.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "temp_folder.h"

using velmora::platform::IniFile;

namespace {

void writeFile(const std::string& path, const std::string& text) {
  // Binary mode, here and in readFile, so the CR LF in the texts reaches the file and comes back
  // unchanged.
  std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(IniFile, ReadsKeysWithoutCaseAndTrimmed) {
  TempFolder dir;
  writeFile(dir.path() + "a.ini", "; comment\r\n[Param]\r\n CardLen = 10 \r\nPATH=/x/y/\r\n[Other]\r\nCARDLEN=7\r\n");
  IniFile ini(dir.path() + "a.ini");
  EXPECT_EQ(ini.readInt("PARAM", "CARDLEN", 0), 10);
  EXPECT_EQ(ini.readString("param", "path", ""), "/x/y/");
  // The same key in another section is kept apart: OTHER gives 7, not PARAM's 10.
  EXPECT_EQ(ini.readInt("OTHER", "cardlen", 0), 7);
  EXPECT_EQ(ini.readInt("PARAM", "MISSING", 42), 42);
  EXPECT_FALSE(ini.read("NOSECTION", "CARDLEN").has_value());
}

TEST(IniFile, ReadIntTakesTheLeadingNumber) {
  TempFolder dir;
  writeFile(dir.path() + "a.ini", "[S]\nA=12abc\nB=abc\nC=-3\nD=\n");
  IniFile ini(dir.path() + "a.ini");
  EXPECT_EQ(ini.readInt("S", "A", 9), 12);
  // No leading digits gives 0, not the default 9; the default only comes back for a missing key.
  EXPECT_EQ(ini.readInt("S", "B", 9), 0);
  EXPECT_EQ(ini.readInt("S", "C", 9), -3);
  EXPECT_EQ(ini.readInt("S", "D", 9), 0);
}

TEST(IniFile, WriteKeepsOtherLinesAndTheirOrder) {
  TempFolder dir;
  const std::string path = dir.path() + "a.ini";
  writeFile(path, "# note\n[A]\nx=1\ny=2\n\n[B]\nz=3\n");
  IniFile ini(path);
  ASSERT_TRUE(ini.write("a", "X", "10"));   // existing key, other case
  ASSERT_TRUE(ini.write("A", "w", "4"));    // new key at the end of its section
  ASSERT_TRUE(ini.write("C", "v", "5"));    // new section
  // The new key goes after the section's last key and before the blank line that ends it, and the
  // new section is set off by a blank line of its own.
  EXPECT_EQ(readFile(path), "# note\n[A]\nX=10\ny=2\nw=4\n\n[B]\nz=3\n\n[C]\nv=5\n");
}

TEST(IniFile, WriteCreatesTheFileAndKeepsCrLf) {
  TempFolder dir;
  IniFile fresh(dir.path() + "new.ini");
  EXPECT_FALSE(fresh.exists());
  ASSERT_TRUE(fresh.write("P", "K", "V"));
  EXPECT_TRUE(fresh.exists());
  EXPECT_EQ(fresh.readString("P", "K", ""), "V");

  writeFile(dir.path() + "crlf.ini", "[P]\r\nK=1\r\n");
  IniFile crlf(dir.path() + "crlf.ini");
  ASSERT_TRUE(crlf.write("P", "L", "2"));
  // The added line takes CR LF from the file's existing lines.
  EXPECT_EQ(readFile(dir.path() + "crlf.ini"), "[P]\r\nK=1\r\nL=2\r\n");
}

TEST(IniFile, NonUtf8FileIsReadAsGbk) {
  TempFolder dir;
  // "考勤" in GBK.
  writeFile(dir.path() + "g.ini", "[P]\nNAME=\xBF\xBC\xC7\xDA\n");
  IniFile ini(dir.path() + "g.ini");
  // These bytes are not valid UTF-8, so they are decoded as GBK and come back as UTF-8.
  EXPECT_EQ(ini.readString("P", "NAME", ""), "考勤");
}

TEST(IniFile, UnwritablePlaceFailsWithoutThrowing) {
  IniFile ini("/nonexistent-folder/x.ini");
  // The folder is missing, so the write fails and a read then finds nothing.
  EXPECT_FALSE(ini.write("P", "K", "V"));
  EXPECT_FALSE(ini.read("P", "K").has_value());
}
