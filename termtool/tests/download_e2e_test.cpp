// The program's window with the library against the termsim program: a
// serial line on a pseudo-terminal (a new-type and an old-type terminal)
// and a new-type LAN terminal on loopback.
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "platform/tests/temp_folder.h"
#include "sim/tests/child_process.h"
#include "termtool/library/library_termlink.h"
#include "termtool/ui/main_window.h"
#include "termtool/ui/progress_display.h"
#include "termtool/ui/qt_clock.h"
#include "termtool/ui/worker_thread.h"

namespace termtool {
namespace {

using namespace std::chrono_literals;

// Each simulated terminal serves this many records. Every terminal's success line must report this
// count, and the record pane must hold exactly this many lines.
constexpr int kRecords = 5;

class DownloadAgainstTermsim : public ::testing::Test {
 protected:
  // Points the program's home at a fresh folder and starts termsim with a new-type terminal 1 and
  // an old-type terminal 2 on a serial line, plus a new-type LAN terminal. It then writes ZC.ini
  // with matching entries: machines 1 and 2 on COM1, and the LAN terminal as machine 3.
  void SetUp() override {
    ::setenv("VELMORA_HOME", home.path().c_str(), 1);
    simulator = std::make_unique<velsim::testing::ChildProcess>(
        TERMSIM_PATH, std::vector<std::string>{"--serial", "new:1,old:2", "--lan", "127.0.7.1=new", "--ports-ini",
                                               home.path() + "ports.ini", "--records", std::to_string(kRecords),
                                               "--quiet"});
    // One line per serial line and LAN terminal once they listen.
    for (int i = 0; i < 2; ++i) ASSERT_FALSE(simulator->read_output_line(10s).empty());
    std::ofstream(home.path() + "ZC.ini")
        << "[Hard]\nJH=01-COM1-KQ:考勤--A:In_out-;02-COM1-KQ:考勤--A:In_out-;03-COM1-IP:IP机-127.0.7.1-A:In_out-;\n";
  }

  // The worker stops first, so no library job runs while the hooks and widgets go away. The hooks
  // are cleared before the progress display is destroyed, and the progress display, created on the
  // window, is released before the window.
  void TearDown() override {
    worker->stop();
    installLibraryHooks(nullptr);
    progress.reset();
    window.reset();
  }

  // Answers "yes" to each confirmation that comes up.
  void agreeToConfirmations() {
    // Polls every 50 ms and clicks Yes on whichever message box is modal, because the download
    // asks for confirmation through a real dialog.
    QObject::connect(&agree, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        box->button(QMessageBox::Yes)->click();
      }
    });
    agree.start(50);
  }

  TempFolder home;
  std::unique_ptr<velsim::testing::ChildProcess> simulator;
  LibraryTermlink termlink;
  ui::QtClock clock;
  QTimer agree;
  std::unique_ptr<ui::WorkerThread> worker;
  std::unique_ptr<ui::TFMHard> window;
  std::unique_ptr<ui::ProgressDisplay> progress;
};

TEST_F(DownloadAgainstTermsim, TickedTerminalsAreDownloadedAndShown) {
  worker = std::make_unique<ui::WorkerThread>(termlink);
  window = std::make_unique<ui::TFMHard>(home.path(), *worker, clock);
  progress = std::make_unique<ui::ProgressDisplay>(window.get());
  installLibraryHooks(progress.get());
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

  // CLB1 is the tick list built from ZC.ini. Ticking all three entries covers both serial
  // generations and the LAN path.
  auto* terminals = window->findChild<QListWidget*>("CLB1");
  ASSERT_EQ(terminals->count(), 3);
  for (int i = 0; i < terminals->count(); ++i) terminals->item(i)->setCheckState(Qt::Checked);
  agreeToConfirmations();
  QTest::mouseClick(window->findChild<QPushButton*>("btnDowload"), Qt::LeftButton);

  auto* button = window->findChild<QPushButton*>("btnDowload");
  // The button must first turn disabled, which shows the run started, and then be enabled again
  // within two minutes, which marks its end. Only then are the panes read.
  QTRY_VERIFY_WITH_TIMEOUT(!button->isEnabled(), 5000);
  QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 120000);

  const QString count = QString::fromUtf8("--> 下载成功！共下载:%1条记录！").arg(kRecords);
  EXPECT_EQ(window->findChild<QPlainTextEdit*>("MemoError")->toPlainText().split('\n'),
            (QStringList{"1" + count, "2" + count, "127.0.7.1" + count}));
  // The record pane shows the record file of the last terminal: card,
  // HH:MM, yyyymmdd, machine.
  const QStringList records = window->findChild<QPlainTextEdit*>("RichEdit1")->toPlainText().split('\n');
  EXPECT_EQ(records.size(), kRecords);
  // For example, 000000000108:052024051401 splits into card 0000000001, time 08:05, date 20240514
  // and machine 01.
  const QRegularExpression line("^\\d{6,10}\\d\\d:\\d\\d\\d{8}\\d\\d$");
  for (const QString& record : records) EXPECT_TRUE(line.match(record).hasMatch()) << record.toStdString();
  // The progress dialog must be gone or hidden once the run ends.
  EXPECT_FALSE(progress->dialog() != nullptr && progress->dialog()->isVisible());
}

}  // namespace
}  // namespace termtool
