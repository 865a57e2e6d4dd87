// The library's progress and messages, reported from the worker thread,
// shown on the window's thread.
#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "termtool/ui/progress_display.h"

namespace termtool::ui {
namespace {

// The library's calls are made on a worker thread that is joined before any check. The dialog
// exists only after the window thread handles those calls, so checks use QTRY_VERIFY, which runs
// the event loop until the condition holds or times out.
TEST(ProgressDisplay, FollowsTheLibraryFromAnotherThread) {
  QWidget window;
  ProgressDisplay progress(&window);
  std::thread worker([&] {
    progress.progressOpen("DOWNLOADING JH:1", "Downloading the data, please wait a moment!", 5);
    progress.progressStep(3, "Downloading the data, complete 3 of 5");
    progress.progressStep(4, std::nullopt);
  });
  worker.join();
  // dialog() can still be null before the open is handled, so it is tested before its value is
  // read.
  QTRY_VERIFY(progress.dialog() != nullptr && progress.dialog()->value() == 4);
  QProgressDialog* dialog = progress.dialog();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), "DOWNLOADING JH:1");
  EXPECT_EQ(dialog->maximum(), 5);
  EXPECT_EQ(dialog->labelText(), "Downloading the data, complete 3 of 5");
  EXPECT_FALSE(dialog->isModal());

  // Closing also comes from another thread, so visibility is waited for rather than read right
  // after the join.
  std::thread closer([&] { progress.progressClose(); });
  closer.join();
  QTRY_VERIFY(!dialog->isVisible());
}

// message() blocks its calling thread until the box is closed. The timer runs on the window thread
// and plays the operator who accepts the box.
TEST(ProgressDisplay, MessageWaitsUntilTheOperatorClosesIt) {
  QWidget window;
  ProgressDisplay progress(&window);
  QString shownTitle, shownText;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    // Until the box is shown there is no active modal widget, or it is not a QMessageBox, so those
    // ticks do nothing.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shownTitle = box->windowTitle();
      shownText = box->text();
      box->accept();
    }
  });
  answer.start(20);
  // It is atomic because the worker writes it while the main thread polls it.
  std::atomic<bool> returned = false;
  std::thread worker([&] {
    // An empty title gives the error caption, which is checked below.
    progress.message("", "Can't create file directory !");
    returned = true;
  });
  // Wait for returned before joining. Joining first would stop the event loop that shows and
  // answers the box, so the worker, waiting on the box, would never return.
  QTRY_VERIFY(returned);
  worker.join();
  EXPECT_EQ(shownTitle, QString::fromUtf8("错误"));
  EXPECT_EQ(shownText, "Can't create file directory !");
}

}  // namespace
}  // namespace termtool::ui
