// termtool: the operator's setup tool for card attendance terminals.
#include <memory>

#include "platform/host_folder.h"
#include "termtool/library/library_termlink.h"
#include "termtool/ui/main_window.h"
#include "termtool/ui/progress_display.h"
#include "termtool/ui/qt_clock.h"
#include "termtool/ui/tool_application.h"
#include "termtool/ui/worker_thread.h"

int main(int argc, char** argv) {
  termtool::ui::ToolApplication app(argc, argv);
  termtool::LibraryTermlink termlink;
  termtool::ui::QtClock clock;
  termtool::ui::WorkerThread worker(termlink);
  auto window = std::make_unique<termtool::ui::TFMHard>(velmora::platform::hostFolder(), worker, clock);
  auto progress = std::make_unique<termtool::ui::ProgressDisplay>(window.get());
  termtool::installLibraryHooks(progress.get());
  window->show();
  const int status = app.exec();
  // The library is left alone before the window that its jobs report to.
  worker.stop();
  termtool::installLibraryHooks(nullptr);
  progress.reset();
  window.reset();
  return status;
}
