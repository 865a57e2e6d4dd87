/*
 * Runs jobs on a private thread by queueing each to a QObject moved onto it, so jobs run one by
 * one in call order; done steps are queued back to this object's thread.
 */
#include "termtool/ui/worker_thread.h"

namespace termtool::ui {

WorkerThread::WorkerThread(Termlink& termlink) : termlink_(termlink), inThread_(new QObject) {
  thread_.setObjectName("termlink");
  inThread_->moveToThread(&thread_);
  connect(&thread_, &QThread::finished, inThread_, &QObject::deleteLater);
  thread_.start();
}

WorkerThread::~WorkerThread() { stop(); }

void WorkerThread::stop() {
  if (stopped_) return;
  stopped_ = true;
  thread_.quit();
  thread_.wait();
}

void WorkerThread::run(Job job, GuiStep done) {
  // After stop, both the job and its done step are dropped.
  if (stopped_) return;
  QMetaObject::invokeMethod(
      inThread_,
      [this, job = std::move(job), done = std::move(done)] {
        job(termlink_);
        if (done) toGui(done);
      },
      Qt::QueuedConnection);
}

void WorkerThread::toGui(GuiStep step) { QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection); }

}  // namespace termtool::ui
