// Automatic download: every N minutes ("自动下载每隔分钟") or once a day
// at a set time ("自动下载时间："). The download timer ticks the download;
// after each automatic download the pause timer (60 s) must pass before
// the download timer runs again, so a daily download happens once within
// its minute.
#pragma once

#include <functional>
#include <memory>

#include "termtool/clock.h"
#include "termtool/dialogs.h"
#include "termtool/download_view.h"

namespace termtool {

class AutomaticDownload {
 public:
  enum class Mode { Off, Interval, Daily };

  static constexpr int kDailyCheckMs = 40 * 1000;
  static constexpr int kPauseMs = 60 * 1000;

  // `tick` runs the download; `changed` is told when the mode changes.
  AutomaticDownload(Clock& clock, DownloadView& view, Dialogs& dialogs, std::function<void()> tick,
                    std::function<void()> changed);

  Mode mode() const { return mode_; }
  bool on() const { return mode_ != Mode::Off; }

  void intervalBoxClicked(bool ticked);
  void dailyBoxClicked(bool ticked);

  // Daily mode: whether now is the set minute ("HH:MM" equals Edit10).
  // Always true in the other modes.
  bool dueNow() const;
  // A download starts: neither timer runs until it ends.
  void holdTimers();
  // A download ended: in an automatic mode the pause timer starts.
  void downloadEnded();
  // Daily mode found no ticked terminal: the mode is switched off.
  void switchOffDaily();

 private:
  void setMode(Mode mode, int intervalMs);

  Clock& clock_;
  DownloadView& view_;
  Dialogs& dialogs_;
  std::function<void()> changed_;
  std::unique_ptr<Timer> downloadTimer_;
  std::unique_ptr<Timer> pauseTimer_;
  Mode mode_ = Mode::Off;
};

}  // namespace termtool
