// The main window TFMHard ("考勤机设置工具"): the pages in their tab order,
// the status bar, and the settings read at start and written at close.
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>

#include "termtool/clock.h"
#include "termtool/current_terminal.h"
#include "termtool/dialogs.h"
#include "termtool/page_settings.h"
#include "termtool/status_panels.h"
#include "termtool/terminal_list.h"
#include "termtool/termlink_worker.h"
#include "termtool/zc_config.h"

class QLabel;
class QTabWidget;

namespace termtool::ui {

class DownloadPage;
class RegistrationPage;

class TFMHard : public QMainWindow, public StatusPanels {
 public:
  static constexpr int kClientWidth = 724;
  static constexpr int kClientHeight = 460;

  // `dialogs` null: Qt message boxes and file dialogs.
  TFMHard(std::string hostFolder, TermlinkWorker& worker, Clock& clock, Dialogs* dialogs = nullptr,
          QWidget* parent = nullptr);
  ~TFMHard() override;

  void setPanel(int panel, const std::string& text) override;

  DownloadPage* downloadPage() const { return downloadPage_; }
  RegistrationPage* registrationPage() const { return registrationPage_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildStatusBar();

  std::string hostFolder_;
  ZcConfig zc_;
  PageSettings settings_;
  TerminalList terminals_;
  CurrentTerminal current_;
  std::unique_ptr<Dialogs> ownDialogs_;
  Dialogs& dialogs_;
  QTabWidget* pages_;
  DownloadPage* downloadPage_;
  RegistrationPage* registrationPage_;
  QLabel* panels_[3];
};

}  // namespace termtool::ui
