/*
 * Drives real-time download as a small state machine. start resets the panes and both flags. For a
 * network terminal it first opens a connection on the worker thread, then begin arms the repeating
 * timer. Each tick updates the status count, then either finishes, when a stop was requested, or
 * fetches. fetch stops the timer, asks the library on the worker, and restarts the timer only
 * after the answer is handled on the window's thread. finish closes any open socket on the worker,
 * restores the caption and clears the flags. changed_ follows every change to running or the stop
 * request.
 */
#include "termtool/realtime_download.h"

#include "termtool/record_files.h"
#include "termtool/texts.h"

namespace termtool {

RealtimeDownload::RealtimeDownload(TermlinkWorker& worker, Clock& clock, DownloadView& view, StatusPanels& status,
                                   std::function<void()> changed)
    : worker_(worker), view_(view), status_(status), changed_(std::move(changed)), timer_(clock.makeTimer()) {
  timer_->onTimeout([this] { tick(); });
}

void RealtimeDownload::start(const CurrentTerminal& terminal) {
  terminal_ = terminal;
  socket_ = 0;
  running_ = true;
  stopRequested_ = false;
  view_.clearRecords();
  view_.clearMessages();
  status_.setPanel(1, "");
  changed_();
  if (!terminal_.lan) {
    begin();
    return;
  }
  // The socket goes through a shared int because the job writes it on the worker thread and the
  // done step reads it later on the window's thread.
  auto socket = std::make_shared<int>(0);
  worker_.run([ip = terminal_.ip, socket](Termlink& termlink) { *socket = termlink.lanRealIni(ip); },
              [this, socket] {
                // A negative answer drops running without the timer ever having started.
                if (*socket < 0) {
                  view_.appendMessage(texts::kTerminalOffline);
                  running_ = false;
                  changed_();
                  return;
                }
                socket_ = *socket;
                begin();
              });
}

void RealtimeDownload::begin() {
  view_.setRealtimeCaption(texts::kRealtimeStop);
  // The seconds are read once per start, so e.g. 5 gives a 5000 ms interval that holds until the
  // next start.
  timer_->setInterval(view_.realtimeSeconds() * 1000);
  timer_->start();
  changed_();
}

void RealtimeDownload::requestStop() {
  stopRequested_ = true;
  changed_();
}

void RealtimeDownload::tick() {
  status_.setPanel(0, texts::kRealtimeRunning);
  status_.setPanel(1, formatText(texts::kRealtimeCount, static_cast<int>(view_.recordLines().size())));
  if (stopRequested_) {
    finish();
    return;
  }
  fetch();
}

void RealtimeDownload::fetch() {
  // The timer waits while the library is asked, so ticks never pile up.
  timer_->stop();
  auto line = std::make_shared<std::string>();
  worker_.run(
      [t = terminal_, socket = socket_, line](Termlink& termlink) {
        // Serial terminals are asked by machine and port; a LAN terminal with an open socket is
        // read through it, otherwise by its address.
        if (!t.lan) *line = termlink.realDownload(t.machine, t.port);
        else if (socket > 0) *line = termlink.lanRealData(socket);
        else *line = termlink.lanRealDownload(t.ip);
      },
      [this, line] {
        if (isRealtimeRecord(*line)) view_.appendRecord(trimmed(*line));
        timer_->start();
      });
}

void RealtimeDownload::finish() {
  timer_->stop();
  if (socket_ > 0) worker_.run([socket = socket_](Termlink& termlink) { termlink.lanCloseSock(socket); });
  socket_ = 0;
  view_.setRealtimeCaption(texts::kRealtimeStart);
  running_ = false;
  stopRequested_ = false;
  status_.setPanel(0, "");
  changed_();
}

}  // namespace termtool
