/*
 * Runs automatic downloads from two timers made by the clock. The download timer calls the
 * caller's tick, either every interval of at least 2 minutes or, in daily mode, every
 * kDailyCheckMs, and dueNow then matches the current HH:MM against the view's time text.
 * holdTimers stops both timers. downloadEnded starts the pause timer only while on() holds, and
 * after kPauseMs the pause timer restarts downloads and stops itself. The interval and daily boxes
 * exclude each other, and every mode change ends in changed_.
 */
#include "termtool/automatic_download.h"

#include "termtool/current_terminal.h"
#include "termtool/texts.h"

namespace termtool {

AutomaticDownload::AutomaticDownload(Clock& clock, DownloadView& view, Dialogs& dialogs, std::function<void()> tick,
                                     std::function<void()> changed)
    : clock_(clock),
      view_(view),
      dialogs_(dialogs),
      changed_(std::move(changed)),
      downloadTimer_(clock.makeTimer()),
      pauseTimer_(clock.makeTimer()) {
  downloadTimer_->onTimeout(std::move(tick));
  pauseTimer_->setInterval(kPauseMs);
  // Stopping itself after restarting the download timer makes the pause fire once per
  // downloadEnded.
  pauseTimer_->onTimeout([this] {
    downloadTimer_->start();
    pauseTimer_->stop();
  });
}

void AutomaticDownload::intervalBoxClicked(bool ticked) {
  if (!ticked) {
    if (mode_ == Mode::Interval) setMode(Mode::Off, 0);
    return;
  }
  view_.setDailyTicked(false);
  // Empty or non-numeric text counts as 2. Below 2 the box is unticked and the text reset to 2.
  // For example, 5 minutes becomes 5*60*1000 = 300000 ms.
  const int minutes = numberOr(view_.intervalMinutesText(), 2);
  if (minutes < 2) {
    view_.setIntervalTicked(false);
    setMode(Mode::Off, 0);
    dialogs_.warn(texts::kMinimumInterval);
    view_.setIntervalMinutesText("2");
    view_.focusIntervalMinutes();
    return;
  }
  setMode(Mode::Interval, minutes * 60 * 1000);
}

void AutomaticDownload::dailyBoxClicked(bool ticked) {
  if (!ticked) {
    if (mode_ == Mode::Daily) setMode(Mode::Off, 0);
    return;
  }
  view_.setIntervalTicked(false);
  setMode(Mode::Daily, kDailyCheckMs);
}

void AutomaticDownload::setMode(Mode mode, int intervalMs) {
  mode_ = mode;
  // Any mode change cancels a pending pause, so it can't restart a timer this mode has just set.
  pauseTimer_->stop();
  if (mode == Mode::Off) {
    downloadTimer_->stop();
  } else {
    downloadTimer_->setInterval(intervalMs);
    downloadTimer_->start();
  }
  changed_();
}

bool AutomaticDownload::dueNow() const {
  if (mode_ != Mode::Daily) return true;
  const std::tm now = clock_.now();
  // The match is exact after trimming: at 7:05 the time is formatted as "07:05", so the text
  // "7:05" never matches.
  return formatText("%02d:%02d", now.tm_hour, now.tm_min) == trimmed(view_.dailyTimeText());
}

void AutomaticDownload::holdTimers() {
  downloadTimer_->stop();
  pauseTimer_->stop();
}

void AutomaticDownload::downloadEnded() {
  // With the mode off, nothing is restarted after a download.
  if (on()) pauseTimer_->start();
}

void AutomaticDownload::switchOffDaily() {
  // Only daily mode is switched off here; the box is unticked before the mode changes.
  if (mode_ != Mode::Daily) return;
  view_.setDailyTicked(false);
  setMode(Mode::Off, 0);
}

}  // namespace termtool
