// Runs library jobs on the calling thread: at once, or held until the test
// lets them go (to look at the page while a call runs).
#pragma once

#include <deque>
#include <utility>

#include "termtool/termlink_worker.h"

namespace termtool::testing {

class InlineWorker : public TermlinkWorker {
 public:
  explicit InlineWorker(Termlink& termlink) : termlink_(termlink) {}

  bool hold = false;

  void run(Job job, GuiStep done) override {
    queued_.emplace_back(std::move(job), std::move(done));
    if (!hold) finishAll();
  }
  void toGui(GuiStep step) override { step(); }

  std::size_t pending() const { return queued_.size(); }
  void finishAll() {
    while (!queued_.empty()) {
      auto [job, done] = std::move(queued_.front());
      queued_.pop_front();
      job(termlink_);
      if (done) done();
    }
  }

 private:
  Termlink& termlink_;
  std::deque<std::pair<Job, GuiStep>> queued_;
};

}  // namespace termtool::testing
