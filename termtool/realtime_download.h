// Real-time download from one terminal: a timer fetches the newest record
// every few seconds and adds it to the record pane, until the operator asks
// for a stop, which the next tick carries out.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "termtool/clock.h"
#include "termtool/current_terminal.h"
#include "termtool/download_view.h"
#include "termtool/status_panels.h"
#include "termtool/termlink_worker.h"

namespace termtool {

class RealtimeDownload {
 public:
  // `changed` is told whenever running or the stop request changes.
  RealtimeDownload(TermlinkWorker& worker, Clock& clock, DownloadView& view, StatusPanels& status,
                   std::function<void()> changed);

  // From start until the stop is carried out (opening a LAN connection
  // counts).
  bool running() const { return running_; }
  bool stopRequested() const { return stopRequested_; }

  // Clears the panes and starts on `terminal` (a network terminal gets its
  // real-time connection first).
  void start(const CurrentTerminal& terminal);
  void requestStop();

 private:
  void begin();
  void tick();
  void fetch();
  void finish();

  TermlinkWorker& worker_;
  DownloadView& view_;
  StatusPanels& status_;
  std::function<void()> changed_;
  std::unique_ptr<Timer> timer_;
  CurrentTerminal terminal_;
  int socket_ = 0;
  bool running_ = false;
  bool stopRequested_ = false;
};

}  // namespace termtool
