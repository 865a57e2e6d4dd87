// The record download page's controller over stand-ins, in a fresh host
// folder.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "fakes/fake_dialogs.h"
#include "fakes/fake_download_view.h"
#include "fakes/fake_termlink.h"
#include "fakes/inline_worker.h"
#include "fakes/manual_clock.h"
#include "platform/tests/temp_folder.h"
#include "termtool/download_controller.h"

namespace termtool::testing {

inline const char* const kSerial1 = "01-COM1-KQ:考勤--A:In_out-";
inline const char* const kSerial2 = "02-COM1-KQ:考勤--A:In_out-";
inline const char* const kLan = "03-COM1-IP:IP机-127.0.7.1-A:In_out-";
inline const char* const kModem = "09-COM2-MD:MODEM机-075512345678-A:In_out-";

class DownloadPageTest : public ::testing::Test {
 protected:
  // Texts the controller receives at construction. Leaving unshown empty keeps the controller's
  // own default.
  struct Options {
    ManualClock clock;
    std::string starting = "开始下载...";
    std::optional<std::string> unshown;
  };

  DownloadPageTest() : DownloadPageTest(Options{}) {}
  // home is declared first, so its path exists before settings and page use it. The settings are
  // loaded from that folder before the page starts.
  explicit DownloadPageTest(Options options)
      : clock(options.clock),
        worker(termlink),
        settings(home.path()),
        page({home.path(), options.starting, options.unshown}, worker, clock, view, status, dialogs, current,
             settings) {
    settings.load();
    page.start();
  }

  // Each listed call leaves a record file of `count` lines behind.
  void writesRecords(const std::string& call, int count) {
    // Every call to writesRecords installs the same hook, so several calls share recordCounts.
    // Each matching call truncates KQREC.TXT and writes lines where i = 1 gives
    // 000000000108:052024051401.
    recordCounts[call] = count;
    termlink.onCall = [this](const std::string& c) {
      const auto it = recordCounts.find(c);
      if (it == recordCounts.end()) return;
      std::ofstream out(home.path() + "KQREC.TXT", std::ios::trunc);
      for (int i = 1; i <= it->second; ++i) out << "000000000" << i << "08:052024051401\r\n";
    };
  }

  // Uses at, so asking about a control the page never set throws.
  bool enabled(DownloadControl c) { return view.enabled.at(c); }

  TempFolder home;
  FakeTermlink termlink;
  ManualClock clock;
  InlineWorker worker;
  FakeDownloadView view;
  FakeStatus status;
  FakeDialogs dialogs;
  CurrentTerminal current;
  PageSettings settings;
  DownloadController page;
  std::map<std::string, int> recordCounts;
};

using Lines = std::vector<std::string>;

}  // namespace termtool::testing
