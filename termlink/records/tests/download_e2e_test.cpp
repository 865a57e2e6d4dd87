// Record downloads through the shared library against simulated terminals
// of both generations on both transports.
#include <gtest/gtest.h>

#include "records_fixture.h"
#include "sim/card/record.h"

namespace {

// Each new-type line ends with its own record's jh ("01", "61", "31"), unlike old-type lines,
// which share one.
const char* const kNewTypeLines =
    "000005432108:052007041801\r\n"
    "000001234517:592012113061\r\n"
    "000000000700:002015010231\r\n";

// Old-type lines carry one jh: the first record's machine number, or on the
// LAN (IPNOTYPE 1) the last two characters of the address.
std::string oldTypeLines(const std::string& jh) {
  return "05432108:0520070418" + jh + "\r\n" +  //
         "01234517:5920121130" + jh + "\r\n" +  //
         "00000700:0020150102" + jh + "\r\n";
}

// jh of an old-type LAN terminal with IPNOTYPE 1.
std::string addressJh(const char* ip) {
  const std::string text = ip;
  // Assumes the address ends in two digits, which machineTextOfAddress then takes as they are.
  return text.substr(text.size() - 2);
}

// The bytes a raw backup should hold: every record stamped with the terminal's machine number,
// old-type ones with six-digit cards.
std::string raw(const std::vector<velsim::PunchRecord>& punches, int machine, bool newType) {
  std::string bytes;
  for (auto p : punches) {
    p.machine = static_cast<std::uint8_t>(machine);
    const auto b = newType ? velsim::encode_new_type_record(p) : velsim::encode_old_type_record(p, 6);
    bytes.append(b.begin(), b.end());
  }
  return bytes;
}

class DownloadTest : public RecordsFixture {};

TEST_F(DownloadTest, EveryTargetWritesTheRecordFileAndItsBackups) {
  start(10);
  for (const auto& t : kAllTargets) {
    SCOPED_TRACE(t.name());
    clearBackups();
    store(t, threePunches());
    EXPECT_EQ(call(t, "_DOWNLOAD"), 0);
    EXPECT_EQ(lastError(), 0);
    // The machine number expected in the raw backup: 1 on the LAN, and on serial 1 for new-type
    // and 2 for old-type terminals.
    const int machine = t.lan ? 1 : (t.newType ? 1 : 2);
    if (t.newType) {
      EXPECT_EQ(recordFile(), kNewTypeLines);
      const auto bin = backups(R"(K\d{14}_01\.BIN)");
      // The text backup's tail "_31" is the jh that ends the last line, while the raw backup
      // carries "_01".
      const auto txt = backups(R"(K\d{14}_31\.TXT)");
      ASSERT_EQ(bin.size(), 1u);
      ASSERT_EQ(txt.size(), 1u);
      EXPECT_EQ(backup(bin[0]), raw(threePunches(), machine, true));
      EXPECT_EQ(backup(txt[0]), kNewTypeLines);
      EXPECT_EQ(backups().size(), 2u);
      EXPECT_EQ(storedCount(t), 3u) << "new-type terminals keep their records";
    } else {
      // An old-type serial terminal's jh is "02"; a LAN one's comes from its address.
      const std::string jh = t.lan ? addressJh(ip(t)) : "02";
      EXPECT_EQ(recordFile(), oldTypeLines(jh));
      const auto dat = backups(R"(K\d{14}\.DAT)");
      const auto txt = backups(R"(K\d{14}_)" + jh + R"(\.TXT)");
      ASSERT_EQ(dat.size(), 1u);
      ASSERT_EQ(txt.size(), 1u);
      EXPECT_EQ(backup(dat[0]), raw(threePunches(), machine, false));
      EXPECT_EQ(backup(txt[0]), oldTypeLines(jh));
      EXPECT_EQ(storedCountSettling(t, 0), 0u) << "the final 0x06 clears them (ISDELERECORD 1)";
    }
  }
}

TEST_F(DownloadTest, ResultsOfTheCountingExports) {
  start(12);
  struct Case {
    const char* what;
    std::function<int(const Target&)> call;
    int newType, oldType;           // results with three records
    int newTypeNone, oldTypeNone;   // results without records
  };
  // Expected results per export: _DOWNLOADS counts records for both types and gives -2 (new) or 0
  // (old) without any; _DOWNAllDATA 0 counts new-type records only and gives -1 for old-type
  // terminals; _DOWNLOAD gives 0 in every case.
  const Case cases[] = {
      {"_DOWNLOADS", [&](const Target& t) { return call(t, "_DOWNLOADS"); }, 3, 3, -2, 0},
      {"_DOWNAllDATA 0", [&](const Target& t) { return call(t, "_DOWNAllDATA", 0); }, 3, -1, -2, -1},
      {"_DOWNLOAD", [&](const Target& t) { return call(t, "_DOWNLOAD"); }, 0, 0, 0, 0},
  };
  for (const auto& t : kAllTargets) {
    for (const auto& c : cases) {
      SCOPED_TRACE(t.name() + " " + c.what);
      // Emptying the records first makes each case start with exactly three stored records.
      terminal(t).update([](velsim::TerminalState& s) { s.records.clear(); });
      store(t, threePunches());
      EXPECT_EQ(c.call(t), t.newType ? c.newType : c.oldType);
      terminal(t).update([](velsim::TerminalState& s) { s.records.clear(); });
      EXPECT_EQ(c.call(t), t.newType ? c.newTypeNone : c.oldTypeNone);
      // Error -6 is checked for every new-type case and for the old-type cases whose empty result
      // is 0.
      if (t.newType || c.oldTypeNone == 0) {
        EXPECT_EQ(lastError(), -6);
      }
    }
  }
}

TEST_F(DownloadTest, FailedHandshakeOrStartGivesMinusTwoFromTheCountingExports) {
  start(14);
  const Target serialNew{false, true};
  struct Case { const char* name; int selector; int result; };
  for (const auto c : {Case{"_DOWNLOADS", -1, -2}, Case{"_DOWNAllDATA", 1, -2}, Case{"_DOWNLOAD", -1, 1},
                       Case{"_DOWNLOADDC", -1, 1}}) {
    for (const auto& t : kAllTargets) {
      SCOPED_TRACE(t.name() + " " + c.name);
      store(t, threePunches());
      // A wrong answer (0x41) to the wake-up makes every export report -10; the counting exports
      // return -2, while _DOWNLOAD and _DOWNLOADDC return 1.
      terminal(t).faults().wrong_wakeup_answer.arm(0x41);
      EXPECT_EQ(c.selector < 0 ? call(t, c.name) : call(t, c.name, c.selector), c.result);
      EXPECT_EQ(lastError(), -10);
    }
    SCOPED_TRACE(std::string("refused start ") + c.name);
    // A serial new-type terminal that refuses the start gives the same result as a failed
    // handshake.
    terminal(serialNew).faults().refusals.arm(1);
    EXPECT_EQ(c.selector < 0 ? call(serialNew, c.name) : call(serialNew, c.name, c.selector), c.result);
  }
  // Neither a failed handshake nor a refused start created a record file.
  EXPECT_FALSE(std::filesystem::exists(home() + "KQREC.TXT"));
}

TEST_F(DownloadTest, EachFormatLaysOutTheLineItsWay) {
  start(0);
  const Target serialNew{false, true}, serialOld{false, false};
  store(serialNew, {threePunches()[1]});
  store(serialOld, {threePunches()[1]});
  struct Case { int format; const char* newType; const char* oldType; };
  // Format 7 lies outside 1-3 and falls back to the format-0 layout; the new-type line ends in jh
  // "61", the old-type one in "02".
  const Case cases[] = {
      {0, "000001234517:592012113061\r\n", "000001234517:592012113062\r\n"},
      {1, "00000123452012113017:5961\r\n", "00000123452012113017:5962\r\n"},
      {2, "2012113017:59000001234561\r\n", "2012113017:59000001234562\r\n"},
      {3, "17:592012113000000123" "4561\r\n", "17:592012113000000123" "4562\r\n"},
      {7, "000001234517:592012113061\r\n", "000001234517:592012113062\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    // CARDLEN 10: old-type records of 8 bytes and cards of ten digits.
    settings({{"FORMAT", std::to_string(c.format)}, {"CARDLEN", "10"}, {"ISDELERECORD", "0"}});
    // The simulated old-type terminal must also store ten-digit cards, to match CARDLEN 10.
    terminal(serialOld).update([](velsim::TerminalState& s) { s.records.old_card_length = 10; });
    EXPECT_EQ(exported<int(int, int, int)>("_DOWNAllDATA")(1, 1, 0), 1);
    EXPECT_EQ(recordFile(), c.newType);
    EXPECT_EQ(exported<int(int, int)>("_DOWNLOADS")(2, 1), 1);
    EXPECT_EQ(recordFile(), c.oldType);
  }
}

TEST_F(DownloadTest, CardWidthFollowsTheEndFramesCode) {
  start(0);
  const Target t{false, true};
  store(t, {threePunches()[0]});
  struct Case { std::uint8_t code; const char* line; };
  for (const auto c : {Case{2, "05432108:052007041801\r\n"}, Case{8, "0005432108:052007041801\r\n"},
                       Case{4, "000005432108:052007041801\r\n"}}) {
    // The terminal's setting at key (3, 2) is the width code that ends up in the line: 2 gives six
    // digits, 8 gives eight, and 4 gives ten, as cardWidthOfCode maps them.
    terminal(t).update([&](velsim::TerminalState& s) { s.settings[{3, 2}] = {c.code}; });
    EXPECT_EQ(call(t, "_DOWNAllDATA", 0), 1);
    EXPECT_EQ(recordFile(), c.line) << int(c.code);
  }
}

TEST_F(DownloadTest, NewRecordsOnlyOnceAndAllOnRequest) {
  start(16);
  for (const Target t : {Target{false, true}, Target{true, true}}) {
    SCOPED_TRACE(t.name());
    store(t, threePunches());
    EXPECT_EQ(call(t, "_DOWNLOADS"), 3);
    // The records were already taken, so a second download of new records finds none: -2 with
    // error -6.
    EXPECT_EQ(call(t, "_DOWNLOADS"), -2);
    EXPECT_EQ(lastError(), -6);
    EXPECT_EQ(recordFile(), kNewTypeLines) << "a download without records leaves the file";
    // _DOWNAllDATA 0 fetches all three again, taken or not.
    EXPECT_EQ(call(t, "_DOWNAllDATA", 0), 3);
    terminal(t).update([](velsim::TerminalState& s) { s.records.clear(); });
  }
}

TEST_F(DownloadTest, AppendsWhenIsoverfileIsZero) {
  // ISOVERFILE 0 makes the download append to the existing record file.
  start(0, {{"ISOVERFILE", "0"}});
  writeText(home() + "KQREC.TXT", "earlier line\r\n");
  const Target t{false, true};
  store(t, threePunches());
  EXPECT_EQ(call(t, "_DOWNLOAD"), 0);
  EXPECT_EQ(recordFile(), std::string("earlier line\r\n") + kNewTypeLines);
  const auto txt = backups(R"(K\d{14}_31\.TXT)");
  ASSERT_EQ(txt.size(), 1u);
  EXPECT_EQ(backup(txt[0]), recordFile()) << "the backup copies the whole file";
}

TEST_F(DownloadTest, DcModeStaysForTheProcessAndAddsTheStatus) {
  start(18);
  const Target serialNew{false, true}, lanNew{true, true}, serialOld{false, false};
  store(serialNew, threePunches());
  store(serialOld, threePunches());
  EXPECT_EQ(call(serialOld, "_DOWNLOADDC"), 1) << "old-type terminals have no DC download";
  EXPECT_EQ(storedCount(serialOld), 3u);
  EXPECT_EQ(call(serialNew, "_DOWNLOADDC"), 0);
  // In DC mode each new-type line gains two status digits after its jh ("00", "80", "40") and goes
  // to DCREC.TXT, with DC-prefixed backups.
  const char* const dcLines =
      "000005432108:05200704180100\r\n"
      "000001234517:59201211306180\r\n"
      "000000000700:00201501023140\r\n";
  EXPECT_EQ(recordFile("DCREC.TXT"), dcLines);
  EXPECT_EQ(backups(R"(DC\d{14}_01\.BIN)").size(), 1u);
  EXPECT_EQ(backups(R"(DC\d{14}_31\.TXT)").size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(home() + "KQREC.TXT"));

  clearBackups();
  auto punch = threePunches()[0];
  // Flag 0x1A gives status "110": high nibble 1, then low nibble 10.
  punch.flag = 0x1A;
  store(lanNew, {punch});
  EXPECT_EQ(call(lanNew, "_DOWNLOAD"), 0) << "DC mode stays";
  EXPECT_EQ(recordFile("DCREC.TXT"), "000005432108:052007041801110\r\n");
  EXPECT_EQ(call(serialOld, "_DOWNLOAD"), 0);
  // An old-type download in DC mode still writes DCREC.TXT, replacing its content, but backs up
  // under the K prefix.
  EXPECT_EQ(recordFile("DCREC.TXT"), oldTypeLines("02")) << "old-type lines have no status";
  EXPECT_EQ(backups(R"(K\d{14}_02\.TXT)").size(), 1u);
}

TEST_F(DownloadTest, RepeatedRecordFrameIsTakenOnce) {
  start(20);
  for (const auto& t : kAllTargets) {
    SCOPED_TRACE(t.name());
    store(t, threePunches());
    // The terminal sends one record frame twice, yet the saved file must still hold exactly three
    // lines.
    terminal(t).faults().repeated_record_frames.arm(1);
    EXPECT_EQ(call(t, "_DOWNLOADS"), 3);
    EXPECT_EQ(terminal(t).faults().repeated_record_frames.pending(), 0u) << "the fault fired";
    EXPECT_EQ(recordFile(), t.newType ? std::string(kNewTypeLines) : oldTypeLines(t.lan ? addressJh(ip(t)) : "02"));
    terminal(t).update([](velsim::TerminalState& s) { s.records.clear(); });
  }
}

TEST_F(DownloadTest, WrongCheckValueSavesNothingAndTheTerminalKeepsItsRecords) {
  start(22);
  for (const auto& t : kAllTargets) {
    SCOPED_TRACE(t.name());
    store(t, threePunches());
    // One wrong check value fails the whole download: -2 (new) or -1 (old) with error -5, no file,
    // no backup, and the records stay on the terminal.
    terminal(t).faults().wrong_check_values.arm(1);
    EXPECT_EQ(call(t, "_DOWNLOADS"), t.newType ? -2 : -1);
    EXPECT_EQ(lastError(), -5);
    EXPECT_FALSE(std::filesystem::exists(home() + "KQREC.TXT"));
    EXPECT_TRUE(backups().empty());
    EXPECT_EQ(storedCount(t), 3u);
    EXPECT_EQ(call(t, "_DOWNLOADS"), 3) << "the next download of new records gets them all";
    // Cleanup, so that the next target starts without a record file, backups or stored records.
    std::filesystem::remove(home() + "KQREC.TXT");
    clearBackups();
    terminal(t).update([](velsim::TerminalState& s) { s.records.clear(); });
  }
}

TEST_F(DownloadTest, OldTypeTerminalKeepsItsRecordsWhenIsdelerecordIsZero) {
  start(0, {{"ISDELERECORD", "0"}});
  const Target t{false, false};
  store(t, threePunches());
  EXPECT_EQ(call(t, "_DOWNLOAD"), 0);
  EXPECT_EQ(recordFile(), oldTypeLines("02"));
  EXPECT_EQ(storedCount(t), 3u);
}

TEST_F(DownloadTest, OldTypeWithoutRecordsEmptiesTheFileAndBacksUpUnder00) {
  start(24);
  for (const Target t : {Target{false, false}, Target{true, false}}) {
    SCOPED_TRACE(t.name());
    clearBackups();
    // An earlier record file, which an old-type download without records must empty.
    writeText(home() + "KQREC.TXT", "earlier line\r\n");
    EXPECT_EQ(call(t, "_DOWNLOAD"), 0);
    EXPECT_EQ(lastError(), -6);
    EXPECT_EQ(recordFile(), "");
    // The only backup is an empty text backup under the tail "_00".
    EXPECT_EQ(backups(), (std::vector<std::string>{backups(R"(K\d{14}_00\.TXT)").at(0)}));
    EXPECT_EQ(backup(backups()[0]), "");
  }
}

TEST_F(DownloadTest, CardlenOtherThanSixOrTenFailsOldTypeDownloadsWithoutWriting) {
  // CARDLEN 8 is neither 6 nor 10, so old-type downloads fail with -5 before anything is written,
  // not even the DownBak folder.
  start(26, {{"CARDLEN", "8"}});
  for (const Target t : {Target{false, false}, Target{true, false}}) {
    SCOPED_TRACE(t.name());
    store(t, threePunches());
    EXPECT_EQ(call(t, "_DOWNLOAD"), 1);
    EXPECT_EQ(lastError(), -5);
    EXPECT_EQ(call(t, "_DOWNLOADS"), -1);
    EXPECT_EQ(lastError(), -5);
    EXPECT_EQ(storedCount(t), 3u);
  }
  EXPECT_FALSE(std::filesystem::exists(home() + "KQREC.TXT"));
  EXPECT_FALSE(std::filesystem::exists(home() + "DownBak"));
  EXPECT_EQ(call(Target{false, true}, "_DOWNLOAD"), 0) << "new-type downloads do not depend on CARDLEN";
}

TEST_F(DownloadTest, FolderThatCannotBeWrittenFailsWithMinusOneAndTellsTheOperator) {
  start(0);
  // A file stands at the record folder's path, so the folder cannot be made.
  writeText(home() + "not-a-folder", "a file stands where the record folder should be");
  settings({{"KQTXTPATH", home() + "not-a-folder/"}});
  writeText(home() + "KQREC.TXT", "untouched\r\n");
  const Target serialNew{false, true}, serialOld{false, false};
  store(serialNew, threePunches());
  store(serialOld, threePunches());
  EXPECT_EQ(call(serialNew, "_DOWNLOAD"), 0) << "the start was accepted";
  // The new-type _DOWNLOAD returns 0 after an accepted start yet reports -1; _DOWNAllDATA returns
  // -2 and the old-type _DOWNLOAD returns 1.
  EXPECT_EQ(lastError(), -1);
  EXPECT_EQ(call(serialNew, "_DOWNAllDATA", 0), -2);
  EXPECT_EQ(lastError(), -1);
  EXPECT_EQ(call(serialOld, "_DOWNLOAD"), 1);
  EXPECT_EQ(lastError(), -1);
  EXPECT_EQ(storedCount(serialOld), 3u) << "the terminal was told to keep its records";
  // Each of the three calls tells the operator once, the text following an empty caption and "|".
  EXPECT_EQ(hooks.messages, std::vector<std::string>(3, "|Can't create file directory !"));
  // The home folder's KQREC.TXT is not the record file while KQTXTPATH points elsewhere, so it
  // stays untouched.
  EXPECT_EQ(recordFile(), "untouched\r\n");
  EXPECT_EQ(readText(home() + "not-a-folder"), "a file stands where the record folder should be");
}

TEST_F(DownloadTest, BackupThatCannotBeWrittenTellsTheOperatorAndSavesNothing) {
  start(0);
  const Target t{false, true};
  store(t, threePunches());
  {
    FullDisk full(20);  // less than the raw backup's 33 bytes
    EXPECT_EQ(call(t, "_DOWNLOADS"), -2);
  }
  EXPECT_EQ(lastError(), -9);
  ASSERT_EQ(hooks.messages.size(), 1u);
  // The message starts with the system-error text and the raw backup's path in DownBak; the reason
  // is "File too large", the error the disk limit raises.
  EXPECT_EQ(hooks.messages[0].rfind("|系统错误 : Cannot write file \"" + home() + "DownBak/K", 0), 0u)
      << hooks.messages[0];
  EXPECT_NE(hooks.messages[0].find("_01.BIN\". File too large"), std::string::npos) << hooks.messages[0];
  EXPECT_FALSE(std::filesystem::exists(home() + "KQREC.TXT"));
  // The failed raw backup left nothing behind, and no text was saved after it.
  EXPECT_TRUE(backups().empty());
}

TEST_F(DownloadTest, LanOldTypeLinesCarryTheFirstRecordsMachineWhenIpnotypeIsZero) {
  // With IPNOTYPE 0 the LAN old-type jh is the first record's machine, "01", rather than the
  // address digits.
  start(32, {{"IPNOTYPE", "0"}});
  const Target t{true, false};
  store(t, threePunches());
  EXPECT_EQ(call(t, "_DOWNLOAD"), 0);
  EXPECT_EQ(recordFile(), oldTypeLines("01"));
}

TEST_F(DownloadTest, ProgressShowsCaptionsTextsAndCounts) {
  start(28);
  const Target serialNew{false, true}, lanOld{true, false};
  store(serialNew, threePunches());
  store(lanOld, threePunches());
  EXPECT_EQ(call(serialNew, "_DOWNLOAD"), 0);
  // Serial new-type progress: a caption with machine 1 and a total of 3, one step a record, then
  // close.
  EXPECT_EQ(hooks.progress, (std::vector<std::string>{
                                "open|DOWNLOADING JH:1|Downloading the data, please wait a moment!|3",
                                "step|1|Downloading the data, complete 1 of 3",
                                "step|2|Downloading the data, complete 2 of 3",
                                "step|3|Downloading the data, complete 3 of 3", "close"}));
  hooks.progress.clear();
  EXPECT_EQ(call(lanOld, "_DOWNLOAD"), 0);
  // LAN old-type progress: a caption with the address and a total of 18; both steps report 18, the
  // second with the saving text.
  EXPECT_EQ(hooks.progress, (std::vector<std::string>{
                                "open|DOWNLOADING IP:" + std::string(ip(lanOld)) +
                                    "|Downloading the data, please wait a moment!|18",
                                "step|18", "step|18|Saving the data, please wait a moment  ", "close"}));
}

TEST_F(DownloadTest, DeleteClearsEveryTargetsRecords) {
  start(30);
  for (const auto& t : kAllTargets) {
    SCOPED_TRACE(t.name());
    store(t, threePunches());
    EXPECT_EQ(call(t, "_DELETE"), 0);
    EXPECT_EQ(storedCountSettling(t, 0), 0u);
    // After a wake-up fault is armed, _DELETE returns 1.
    terminal(t).faults().wrong_wakeup_answer.arm(0x41);
    EXPECT_EQ(call(t, "_DELETE"), 1);
  }
}

TEST_F(DownloadTest, ModemDownloadIsNotOffered) {
  start(0);
  // _MODEMDOWNLOAD returns 1 whatever its arguments.
  EXPECT_EQ(exported<int(int, int, int)>("_MODEMDOWNLOAD")(1, 2, 3), 1);
}

}  // namespace
