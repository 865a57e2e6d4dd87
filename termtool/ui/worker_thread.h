// The worker thread on which every library call runs, one job at a time.
// Steps for the window are queued to the thread that made this object.
#pragma once

#include <QObject>
#include <QThread>

#include "termtool/termlink_worker.h"

namespace termtool::ui {

class WorkerThread : public QObject, public TermlinkWorker {
 public:
  explicit WorkerThread(Termlink& termlink);
  ~WorkerThread() override;

  // Waits for the running job; queued ones are dropped and later ones
  // ignored. The window's pending steps stay queued.
  void stop();

  void run(Job job, GuiStep done) override;
  void toGui(GuiStep step) override;

 private:
  Termlink& termlink_;
  QThread thread_;
  QObject* inThread_;  // lives in thread_, receives the jobs
  bool stopped_ = false;
};

}  // namespace termtool::ui
