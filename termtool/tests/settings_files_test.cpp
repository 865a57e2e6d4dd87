// ZC.ini (with its SYS rule) and the tool's sections of KQDLL.INI.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/ini_file.h"
#include "platform/tests/temp_folder.h"
#include "termtool/page_settings.h"
#include "termtool/zc_config.h"

namespace termtool {
namespace {

// Reads the whole file as raw text, so a test can check that a section was never written.
std::string contents(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test gets a new temporary folder. File names are appended straight to path(), so it ends
// with a separator.
class SettingsFiles : public ::testing::Test {
 protected:
  std::string folder() const { return home.path(); }
  TempFolder home;
};

// With no SYS folder, ZC.ini lives directly in the folder. Saving writes [Hard] JH as items each
// ended by ';', and the item containing a blank is wrapped in quotes.
TEST_F(SettingsFiles, WithoutSysFolderZcIniBesideTheProgramIsReadAndCreated) {
  ZcConfig zc(folder());
  EXPECT_EQ(zc.path(), folder() + "ZC.ini");
  EXPECT_TRUE(zc.terminalList().empty());
  ASSERT_TRUE(zc.saveTerminalList({"01-COM1-KQ:考勤--A:In_out-", "02-COM1-KQ:考勤--I:Only In-"}));
  EXPECT_EQ(velmora::platform::IniFile(folder() + "ZC.ini").readString("Hard", "JH", ""),
            "01-COM1-KQ:考勤--A:In_out-;\"02-COM1-KQ:考勤--I:Only In-\";");
  EXPECT_EQ(ZcConfig(folder()).terminalList().size(), 2u);
}

// SYS/ZC.ini is used over the top-level file. Section names match without regard to case: JH comes
// from [hard], allcard from [HARD] and the texts from [fmhard]. JH items are sorted and empty
// items dropped. Key 011028 replaces the fourth type choice. text() falls back to its default, and
// textIfSet gives nothing for a missing key.
TEST_F(SettingsFiles, ZcIniInTheSysFolderWins) {
  ::mkdir((folder() + "SYS").c_str(), 0755);
  std::ofstream(folder() + "SYS/ZC.ini") << "[hard]\nJH=;03-COM1-KQ:考勤--A:In_out-;;01-COM1-KQ:考勤--A:In_out-\n"
                                         << "[HARD]\nallcard=0\n[fmhard]\n011028=IP:网络机\n011062=Start\n";
  std::ofstream(folder() + "ZC.ini") << "[Hard]\nJH=09-COM1-KQ:考勤--A:In_out-;\n";
  ZcConfig zc(folder());
  EXPECT_EQ(zc.path(), folder() + "SYS/ZC.ini");
  EXPECT_EQ(zc.terminalList(),
            (std::vector<std::string>{"01-COM1-KQ:考勤--A:In_out-", "03-COM1-KQ:考勤--A:In_out-"}));
  EXPECT_FALSE(zc.allCardEnabled());
  EXPECT_EQ(zc.typeChoices(), (std::vector<std::string>{"KQ:考勤", "SF:售饭", "MD:MODEM机", "IP:网络机"}));
  EXPECT_EQ(zc.text("011062", "开始下载..."), "Start");
  EXPECT_EQ(zc.text("011063", "fallback"), "fallback");
  EXPECT_EQ(zc.textIfSet("011062"), std::optional<std::string>("Start"));
  EXPECT_FALSE(zc.textIfSet("011063"));
}

// With no file, all-card is enabled and the built-in type and use lists are used.
TEST_F(SettingsFiles, ZcIniDefaults) {
  ZcConfig zc(folder());
  EXPECT_TRUE(zc.allCardEnabled());
  EXPECT_EQ(zc.typeChoices(), (std::vector<std::string>{"KQ:考勤", "SF:售饭", "MD:MODEM机", "IP:IP机"}));
  EXPECT_EQ(zc.useChoices(), (std::vector<std::string>{"A:In_out", "I:Only In", "O:Only out"}));
}

// Unreadable numbers fall back to defaults: Port=abc gives 1024 and MachineNo=x7 gives 1. Keys
// missing from the file take their defaults, while a key the settings do not know throws
// out_of_range. The lower-case format key still sets the record format.
TEST_F(SettingsFiles, PageSettingsTakeDefaultsForMissingOrUnreadableKeys) {
  std::ofstream(folder() + "KQDLL.INI") << "[PARAM]\nCARDLEN=6\nformat=2\n[Option]\nPort=abc\nMachineNo=x7\n"
                                        << "UnRegMsg=请刷卡\n[RWCard]\nSector=3\n";
  PageSettings settings(folder());
  settings.load();
  EXPECT_EQ(settings.recordFormat(), 2);
  EXPECT_EQ(settings.number("Option", "Port"), 1024);
  EXPECT_EQ(settings.number("Option", "MachineNo"), 1);
  EXPECT_EQ(settings.text("Option", "UnRegMsg"), "请刷卡");
  EXPECT_EQ(settings.text("Option", "MainMsg"), "");
  EXPECT_EQ(settings.text("Option", "Ip"), "192.168.0.255");
  EXPECT_EQ(settings.text("Option", "Mark"), "255.255.255.0");
  EXPECT_EQ(settings.number("RWCard", "Sector"), 3);
  EXPECT_EQ(settings.number("RWCard", "ByteLen"), 4);
  EXPECT_EQ(settings.number("RWCard", "Address"), 5);
  EXPECT_EQ(settings.text("Option", "PassWord").size(), 4u);
  EXPECT_THROW(settings.text("Option", "NoSuchKey"), std::out_of_range);
}

// Library keys such as CARDLEN survive a save. FORMAT is written as 0 when absent, and the tool's
// sections are written out complete, from Option's Port up to LeaveWord Line60 and RWCard p6. A
// '#' in a value is kept.
TEST_F(SettingsFiles, SavingWritesTheToolsSectionsAndKeepsTheLibrarys) {
  std::ofstream(folder() + "KQDLL.INI") << "[PARAM]\nDLLVERSION=3.0-20070418\nCARDLEN=10\n";
  PageSettings settings(folder());
  settings.load();
  settings.set("Option", "MainMsg", "欢迎");
  settings.set("LeaveWord", "Line2", "明天开会#12345");
  settings.save();
  velmora::platform::IniFile ini(folder() + "KQDLL.INI");
  EXPECT_EQ(ini.readString("PARAM", "CARDLEN", ""), "10");
  EXPECT_EQ(ini.readString("PARAM", "FORMAT", ""), "0");
  EXPECT_EQ(ini.readString("Option", "MainMsg", ""), "欢迎");
  EXPECT_EQ(ini.readString("Option", "Port", ""), "1024");
  EXPECT_EQ(ini.readString("LeaveWord", "Line2", ""), "明天开会#12345");
  EXPECT_TRUE(ini.read("LeaveWord", "Line60").has_value());
  EXPECT_EQ(ini.readString("RWCard", "p6", ""), "0");
}

// saveRecordFormat writes only FORMAT. The absence of [Option] shows the tool's other sections are
// not written by it.
TEST_F(SettingsFiles, ChangingTheRecordLayoutWritesFormatAtOnce) {
  PageSettings settings(folder());
  settings.load();
  settings.saveRecordFormat(2);
  EXPECT_EQ(velmora::platform::IniFile(folder() + "KQDLL.INI").readString("PARAM", "FORMAT", ""), "2");
  EXPECT_EQ(contents(folder() + "KQDLL.INI").find("[Option]"), std::string::npos);
}

}  // namespace
}  // namespace termtool
