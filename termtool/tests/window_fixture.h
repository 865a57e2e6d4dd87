// The main window over a stand-in library on a real worker thread, in a
// fresh host folder.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "fakes/fake_dialogs.h"
#include "fakes/fake_termlink.h"
#include "platform/tests/temp_folder.h"
#include "termtool/ui/main_window.h"
#include "termtool/ui/qt_clock.h"
#include "termtool/ui/worker_thread.h"

namespace termtool::testing {

// The computer's clock without the pauses between terminals.
class QuickClock : public ui::QtClock {
 public:
  // Only the pause is skipped. Every other clock call is QtClock's own.
  void pause(int) override {}
};

class WindowTest : public ::testing::Test {
 protected:
  // The worker is stopped before the window that holds it is destroyed. Tests that never call
  // open() have neither to stop.
  void TearDown() override {
    if (window) {
      worker->stop();
      window.reset();
    }
  }

  // Writes ZC.ini directly in the host folder, where ZcConfig looks when there is no SYS folder.
  void writeZcIni(const std::string& text) { std::ofstream(home.path() + "ZC.ini") << text; }

  // The worker is made first because the window takes it by reference. It is also declared before
  // the window, so it is destroyed after it.
  void open() {
    worker = std::make_unique<ui::WorkerThread>(termlink);
    window = std::make_unique<ui::TFMHard>(home.path(), *worker, clock, &dialogs);
    window->show();
    // The window must be exposed before tests click or read its widgets.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  template <typename W>
  W* find(const char* name) const {
    // A missing widget fails the test but still returns null, so the caller must not go on using
    // it.
    W* w = window->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Status panels are labels named StatusPanel0, StatusPanel1 and so on.
  QString panel(int i) const { return find<QLabel>(QString("StatusPanel%1").arg(i).toUtf8().constData())->text(); }
  static QStringList lines(QPlainTextEdit* pane) {
    // Splitting an empty text would give one empty line, so an empty pane is mapped to no lines.
    return pane->toPlainText().isEmpty() ? QStringList() : pane->toPlainText().split('\n');
  }

  TempFolder home;
  FakeTermlink termlink;
  FakeDialogs dialogs;
  QuickClock clock;
  std::unique_ptr<ui::WorkerThread> worker;
  std::unique_ptr<ui::TFMHard> window;
};

}  // namespace termtool::testing
