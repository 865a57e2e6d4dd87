// The one thread on which every library call runs, one job at a time (the
// library keeps one link per process), so the window stays responsive.
#pragma once

#include <functional>

#include "termtool/termlink_calls.h"

namespace termtool {

class TermlinkWorker {
 public:
  using Job = std::function<void(Termlink&)>;
  using GuiStep = std::function<void()>;

  virtual ~TermlinkWorker() = default;
  // Queues `job` for the worker thread; `done` then runs on the window's
  // thread. Jobs run in the order they were queued.
  virtual void run(Job job, GuiStep done = {}) = 0;
  // From inside a job: runs `step` on the window's thread (in order).
  virtual void toGui(GuiStep step) = 0;
};

}  // namespace termtool
