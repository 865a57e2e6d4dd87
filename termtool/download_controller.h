// The record download page ("数据下载"): download on demand, automatically
// or in real time, download all, clear, import a USB-stick file, export the
// shown records, and choose the record line layout.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "termtool/automatic_download.h"
#include "termtool/clock.h"
#include "termtool/current_terminal.h"
#include "termtool/dialogs.h"
#include "termtool/download_view.h"
#include "termtool/page_settings.h"
#include "termtool/realtime_download.h"
#include "termtool/record_jobs.h"
#include "termtool/status_panels.h"
#include "termtool/termlink_worker.h"

namespace termtool {

struct DownloadPageSetup {
  std::string hostFolder;    // KQREC.TXT and the file dialogs' folder
  std::string startingText;  // [FMhard] 011062
  // [FMhard] 011063 when set; else each action's own default.
  std::optional<std::string> unshownText;
};

class DownloadController {
 public:
  DownloadController(DownloadPageSetup setup, TermlinkWorker& worker, Clock& clock, DownloadView& view,
                     StatusPanels& status, Dialogs& dialogs, CurrentTerminal& current, PageSettings& settings);

  // Sets the controls to their idle state.
  void start();

  void downloadClicked();
  void downAllClicked();
  void deleteAllClicked();
  void findClicked();
  void exportClicked();
  void realtimeClicked();
  void intervalBoxClicked(bool ticked) { automatic_.intervalBoxClicked(ticked); }
  void dailyBoxClicked(bool ticked) { automatic_.dailyBoxClicked(ticked); }
  void formatChosen(int index);

  // The text that refuses closing the window, or nothing.
  std::optional<std::string> closeRefusal() const;

  const AutomaticDownload& automatic() const { return automatic_; }
  bool batchRunning() const { return batchRunning_; }
  bool realtimeRunning() const { return realtime_.running(); }

 private:
  enum class Batch { Download, DownAll };
  class GuiReport;

  void download(Batch batch, bool automatic);
  std::vector<BatchTarget> targetsOf(const std::vector<std::string>& entries) const;
  void runBatch(std::function<void(Termlink&, BatchReport&)> job, std::function<void()> done = {});
  void refreshControls();

  DownloadPageSetup setup_;
  TermlinkWorker& worker_;
  Clock& clock_;
  DownloadView& view_;
  StatusPanels& status_;
  Dialogs& dialogs_;
  CurrentTerminal& current_;
  PageSettings& settings_;
  bool batchRunning_ = false;
  AutomaticDownload automatic_;
  RealtimeDownload realtime_;
};

}  // namespace termtool
