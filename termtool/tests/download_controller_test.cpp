// The record download page: download, download all, clear, import, export.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "download_page_fixture.h"
#include "termtool/record_files.h"

namespace termtool::testing {
namespace {

class Download : public DownloadPageTest {};

// Three terminals are ticked. Serial 1 writes five records and answers 5, serial 2 fails with code
// -10, and the LAN terminal writes three records and answers 3. One confirmation covers the whole
// run. Calls go out in tick order, and a 3000 ms pause falls between consecutive terminals: two
// pauses for three terminals, none after the last.
TEST_F(Download, EachTickedTerminalInListOrderWithAPauseBetween) {
  view.ticked = {kSerial1, kSerial2, kLan};
  // Both writers share one onCall hook that truncates KQREC.TXT, so after the run the file holds
  // only the LAN terminal's three lines.
  writesRecords("_DOWNLOADS(1,1)", 5);
  writesRecords("_LANDOWNLOADS(127.0.7.1)", 3);
  termlink.answers["_DOWNLOADS(1,1)"] = {5, 0};
  // An answer of -1 is a failure. Its message text comes from getLastErrorMsg(-10), after the
  // machine number and " --> " with a space; success lines have no space before the arrow.
  termlink.answers["_DOWNLOADS(2,1)"] = {-1, -10};
  termlink.answers["_LANDOWNLOADS(127.0.7.1)"] = {3, 0};
  // This line must vanish, because the message pane is cleared when the run starts.
  view.messages = {"old line"};

  page.downloadClicked();

  EXPECT_EQ(dialogs.shown, Lines{"确认: 下载脱机数据 ? "});
  EXPECT_EQ(termlink.calls, (Lines{"_DOWNLOADS(1,1)", "_DOWNLOADS(2,1)", "_LANDOWNLOADS(127.0.7.1)"}));
  EXPECT_EQ(clock.pauses, (std::vector<int>{3000, 3000}));
  EXPECT_EQ(view.messages, (Lines{"1--> 下载成功！共下载:5条记录！",
                                  "2 --> After transmits the initial,Has not received to ACK!",
                                  "127.0.7.1--> 下载成功！共下载:3条记录！"}));
  // The record pane shows only the last file read, the LAN terminal's three lines, not the records
  // of every terminal.
  EXPECT_EQ(view.records, (Lines{"000000000108:052024051401", "000000000208:052024051401", "000000000308:052024051401"}));
  EXPECT_EQ(status.panels[0], "下载完成！");
  EXPECT_EQ(status.panels[1], "共下载:3条记录！");
  // The last terminal handled becomes the current one, so it is the LAN terminal at 127.0.7.1.
  EXPECT_TRUE(current.lan);
  EXPECT_EQ(current.ip, "127.0.7.1");
  // Panel 1 is overwritten for each terminal, so the history is searched for serial 2's line
  // instead of reading the final panel text.
  EXPECT_NE(std::find(status.history.begin(), status.history.end(), "1:机号:2     串口:Com1"), status.history.end());
  EXPECT_NE(std::find(status.history.begin(), status.history.end(), "0:开始下载..."), status.history.end());
  EXPECT_TRUE(enabled(DownloadControl::Download));
}

// Both serial calls are unlisted and answer 0, which shows nothing. The only message is therefore
// the modem's unsupported-type line, and the modem gets no call. One pause separates the two
// serial calls.
TEST_F(Download, ModemTerminalIsSkippedWithoutTouchingThePreviousTerminal) {
  view.ticked = {kSerial2, kModem, kSerial1};
  page.downloadClicked();
  EXPECT_EQ(termlink.calls, (Lines{"_DOWNLOADS(2,1)", "_DOWNLOADS(1,1)"}));
  EXPECT_EQ(view.messages, Lines{"9 --> 不支持该机器类型！"});
  EXPECT_EQ(clock.pauses, std::vector<int>{3000});
}

TEST_F(Download, TerminalsWithoutRecords) {
  // An old-type terminal answers 0 and nothing is shown; a new-type one
  // answers -2 with the no-records cause.
  view.ticked = {kSerial2, kLan};
  termlink.answers["_DOWNLOADS(2,1)"] = {0, -6};
  termlink.answers["_LANDOWNLOADS(127.0.7.1)"] = {-2, -6};
  // Records from an earlier run are cleared even though no terminal produces a file.
  view.records = {"earlier"};
  page.downloadClicked();
  EXPECT_EQ(view.messages, Lines{"127.0.7.1 --> There are no data in the attendance machine!"});
  EXPECT_TRUE(view.records.empty());
  // With no successful terminal, panel 0 keeps its starting text and gets no completion text.
  EXPECT_EQ(status.panels[0], "开始下载...");
}

// The call answers 4 but no KQREC.TXT is written. The success line still says 4, because the count
// comes from the call result. The record pane gets the machine number followed by the missing-file
// text.
TEST_F(Download, RecordFileThatCannotBeShown) {
  view.ticked = {kSerial1};
  termlink.answers["_DOWNLOADS(1,1)"] = {4, 0};
  page.downloadClicked();
  EXPECT_EQ(view.messages, Lines{"1--> 下载成功！共下载:4条记录！"});
  EXPECT_EQ(view.records, Lines{"1下载成功！但KQREC.TXT文件不在当前目录！"});
}

// With an empty tick list only the warning appears and no confirmation is asked. With a declined
// confirmation no call is made and the buttons stay enabled.
TEST_F(Download, NothingTickedOrDeclinedCallsNothing) {
  page.downloadClicked();
  EXPECT_EQ(dialogs.shown, Lines{"警告: 请选择操作机号！"});
  view.ticked = {kSerial1};
  dialogs.answer = false;
  page.downloadClicked();
  EXPECT_TRUE(termlink.calls.empty());
  EXPECT_TRUE(enabled(DownloadControl::Download));
  EXPECT_TRUE(enabled(DownloadControl::Find));
}

// Holding the worker leaves the download job queued, so the page stays busy. The listed controls
// are disabled and closing is refused. The download-all and clear clicks queue nothing, so one job
// stays pending.
TEST_F(Download, WhileCallsRunOtherActionsAndClosingAreRefused) {
  view.ticked = {kSerial1};
  worker.hold = true;
  page.downloadClicked();
  for (auto c : {DownloadControl::Download, DownloadControl::DownAll, DownloadControl::DeleteAll,
                 DownloadControl::Find, DownloadControl::ExportReal, DownloadControl::Realtime}) {
    EXPECT_FALSE(enabled(c)) << static_cast<int>(c);
  }
  EXPECT_EQ(page.closeRefusal(), std::optional<std::string>("脱机记录下载中，不能关闭！"));
  page.downAllClicked();
  page.deleteAllClicked();
  EXPECT_EQ(worker.pending(), 1u);
  // Releasing runs the single download and its completion step, which re-enables the controls and
  // lifts the close refusal.
  worker.finishAll();
  EXPECT_EQ(termlink.calls, Lines{"_DOWNLOADS(1,1)"});
  EXPECT_FALSE(page.closeRefusal());
  EXPECT_TRUE(enabled(DownloadControl::Download));
}

class DownloadAll : public DownloadPageTest {};

// Each ticked terminal is first asked its generation. An answer of 1 leads to the full download
// call. An answer of 0 gives the not-supported line with no further call, and -1 gives the
// communication-failure line. The modem entry is refused without any call.
TEST_F(DownloadAll, AsksTheGenerationAndServesNewTypeTerminalsOnly) {
  view.ticked = {kSerial1, kSerial2, kLan, kModem};
  termlink.answers["_ISNEWOLD(1,1)"] = {1, 0};
  termlink.answers["_DOWNAllDATA(1,1,0)"] = {7, 0};
  termlink.answers["_ISNEWOLD(2,1)"] = {0, 0};
  termlink.answers["_LANISNEWOLD(127.0.7.1)"] = {-1, -4};
  page.downAllClicked();
  EXPECT_EQ(dialogs.shown, Lines{"确认: 下载脱机数据 ? "});
  EXPECT_EQ(termlink.calls,
            (Lines{"_ISNEWOLD(1,1)", "_DOWNAllDATA(1,1,0)", "_ISNEWOLD(2,1)", "_LANISNEWOLD(127.0.7.1)"}));
  EXPECT_EQ(view.messages, (Lines{"1--> 下载成功！共下载:7条记录！", "机号:2 ->不支持该功能！",
                                  "机号:127.0.7.1 ->通讯失败！", "9 --> 不支持该机器类型！"}));
  // No record file was written, so the pane shows the machine number and the download-all text for
  // an unshown file. That text differs from the plain download's text.
  EXPECT_EQ(view.records, Lines{"1Ok!But Can not to Show"});
}

// A LAN terminal goes through the LAN generation and full-download calls, keyed by IP. The -2
// answer reports the text for -6.
TEST_F(DownloadAll, LanTerminalUsesTheLanExports) {
  view.ticked = {kLan};
  termlink.answers["_LANISNEWOLD(127.0.7.1)"] = {1, 0};
  termlink.answers["_LANDOWNAllDATA(127.0.7.1,0)"] = {-2, -6};
  page.downAllClicked();
  EXPECT_EQ(view.messages, Lines{"127.0.7.1 --> There are no data in the attendance machine!"});
}

class DownloadWithZcText : public DownloadPageTest {
 protected:
  // Passes a starting text and an unshown-file text, as ZC.ini would, in place of the controller's
  // defaults.
  DownloadWithZcText() : DownloadPageTest(Options{ManualClock(), "Start", std::string("--not shown")}) {}
};

TEST_F(DownloadWithZcText, ZcIniTextsReplaceTheDefaults) {
  view.ticked = {kSerial1};
  termlink.answers["_ISNEWOLD(1,1)"] = {1, 0};
  termlink.answers["_DOWNAllDATA(1,1,0)"] = {2, 0};
  page.downAllClicked();
  // The call answers 2 but no file is written, so the replacement unshown text follows the machine
  // number.
  EXPECT_EQ(view.records, Lines{"1--not shown"});
  EXPECT_NE(std::find(status.history.begin(), status.history.end(), "0:Start"), status.history.end());
}

class ClearRecords : public DownloadPageTest {};

// The confirmation lists every ticked entry joined by ", ", the modem included, but only supported
// terminals are called. A delete answer of 0 (the unlisted serial call) counts as success, and 1
// counts as failure.
TEST_F(ClearRecords, ConfirmationNamesTheTickedTerminals) {
  view.ticked = {kSerial1, kLan, kModem};
  termlink.answers["_LANDELETE(127.0.7.1)"] = {1, 0};
  page.deleteAllClicked();
  EXPECT_EQ(dialogs.shown, Lines{std::string("确认: 删除考勤机记录:") + kSerial1 + ", " + kLan + ", " + kModem + " ? "});
  EXPECT_EQ(termlink.calls, (Lines{"_DELETE(1,1)", "_LANDELETE(127.0.7.1)"}));
  EXPECT_EQ(view.messages, (Lines{"1 --> 删除成功", "127.0.7.1 --> 删除失败", "9 --> 不支持该机器类型！"}));
  // Panel 0 is emptied after the run, while the history shows it held the deleting text first.
  EXPECT_EQ(status.panels[0], "");
  EXPECT_NE(std::find(status.history.begin(), status.history.end(), "0:删除考勤机记录 ..."), status.history.end());
}

TEST_F(ClearRecords, NothingHappensWithoutTicksOrConsent) {
  page.deleteAllClicked();
  view.ticked = {kSerial1};
  dialogs.answer = false;
  page.deleteAllClicked();
  EXPECT_TRUE(termlink.calls.empty());
  EXPECT_EQ(dialogs.shown.front(), "警告: 请选择操作机号！");
}

// Machine 300 does not fit in a byte, so it goes out as 300 - 256 = 44. COM2 becomes port 2.
TEST_F(ClearRecords, MachineNumberIsSentAsAByte) {
  view.ticked = {"300-COM2-KQ:考勤--A:In_out-"};
  page.deleteAllClicked();
  EXPECT_EQ(termlink.calls, Lines{"_DELETE(44,2)"});
}

class ImportExport : public DownloadPageTest {
 protected:
  // Reads the whole file in binary mode, so the CRLF line ends written by export compare exactly.
  std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// The conversion call gets the folder and the file name as separate arguments. The hook then
// writes a TXT file with the same base name, which the page reads into the record pane with the
// CRLF stripped.
TEST_F(ImportExport, ImportConvertsTheChosenFileAndShowsTheResult) {
  const std::string raw = home.path() + "K20070418120000_01.BIN";
  std::ofstream(raw) << "raw";
  dialogs.chosenFile = raw;
  view.messages = {"old"};
  termlink.onCall = [&](const std::string&) {
    std::ofstream(home.path() + "K20070418120000_01.TXT") << "000080615708:052007041801\r\n";
  };
  page.findClicked();
  EXPECT_EQ(dialogs.lastFilter, "bin文件|*.bin|dat文件|*.dat|所有文件|*.*");
  EXPECT_EQ(dialogs.lastFolder, home.path());
  EXPECT_EQ(termlink.calls, Lines{"_CONVERFILE(" + home.path() + ",K20070418120000_01.BIN)"});
  EXPECT_EQ(view.records, Lines{"000080615708:052007041801"});
  // A successful import clears the message pane and reports success in an information dialog.
  EXPECT_TRUE(view.messages.empty());
  EXPECT_EQ(dialogs.shown, Lines{"信息: 成功！"});
}

// A conversion answer of 1 is a failure: the record pane keeps its lines and a failure notice is
// shown.
TEST_F(ImportExport, FailedOrMissingImport) {
  const std::string raw = home.path() + "K1.dat";
  std::ofstream(raw) << "raw";
  dialogs.chosenFile = raw;
  view.records = {"kept"};
  termlink.answers["_CONVERFILE(" + home.path() + ",K1.dat)"] = {1, 0};
  page.findClicked();
  EXPECT_EQ(view.records, Lines{"kept"});
  EXPECT_EQ(dialogs.shown, Lines{"信息: 失败！"});

  // A chosen file that does not exist and a cancelled dialog both return before reaching the
  // library, so only the first import makes a call.
  dialogs.chosenFile = home.path() + "missing.bin";
  page.findClicked();
  dialogs.chosenFile.reset();
  page.findClicked();
  EXPECT_EQ(termlink.calls.size(), 1u);
}

// Each record line is written ending in CRLF, and .txt is appended when the chosen name lacks it.
TEST_F(ImportExport, ExportWritesTheShownLinesAndAddsTheExtension) {
  view.records = {"000000000108:052024051401", "000000000208:052024051401"};
  dialogs.chosenFile = home.path() + "rec";
  page.exportClicked();
  EXPECT_EQ(fileText(home.path() + "rec.txt"), "000000000108:052024051401\r\n000000000208:052024051401\r\n");
  EXPECT_EQ(dialogs.shown, Lines{"信息: 导出成功！"});
  EXPECT_EQ(dialogs.lastFilter, "*.txt|*.txt");

  // A .txt extension in mixed case is kept, so the file appears under exactly that name.
  dialogs.chosenFile = home.path() + "second.TxT";
  page.exportClicked();
  struct stat st {};
  EXPECT_EQ(::stat((home.path() + "second.TxT").c_str(), &st), 0);
}

// Lines that are empty or hold only spaces count as no data, so the export is refused with a
// warning.
TEST_F(ImportExport, NothingToExport) {
  view.records = {"", "  "};
  dialogs.chosenFile = home.path() + "rec";
  page.exportClicked();
  EXPECT_EQ(dialogs.shown, Lines{"警告: 没有数据可以导出！"});
}

// Only a final .txt, in any letter case, is left alone. Any other extension gets .txt appended
// after it.
TEST(ExportPath, OnlyATxtExtensionInAnyCaseIsKept) {
  EXPECT_EQ(exportPath("/t/rec"), "/t/rec.txt");
  EXPECT_EQ(exportPath("/t/rec.csv"), "/t/rec.csv.txt");
  EXPECT_EQ(exportPath("/t/rec.TXT"), "/t/rec.TXT");
  EXPECT_EQ(exportPath("/t/rec.txt"), "/t/rec.txt");
}

// Choosing a layout writes FORMAT under [PARAM] in the host folder's KQDLL.INI at once, without
// waiting for a download.
TEST_F(Download, ChangingTheLayoutWritesFormatBeforeTheNextDownload) {
  page.formatChosen(2);
  EXPECT_EQ(velmora::platform::IniFile(home.path() + "KQDLL.INI").readString("PARAM", "FORMAT", ""), "2");
}

}  // namespace
}  // namespace termtool::testing
