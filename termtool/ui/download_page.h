// The page "数据下载": ticked terminals, the download actions, the
// automatic modes, and the record and message panes.
#pragma once

#include <QWidget>
#include <map>
#include <memory>

#include "termtool/download_controller.h"

// Forward declarations are enough because the page holds these widgets only by pointer.
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace termtool::ui {

// The page is both the widget and the DownloadView that its own controller drives; the view
// overrides below all act on the widgets built in the constructor.
class DownloadPage : public QWidget, public DownloadView {
 public:
  DownloadPage(DownloadPageSetup setup, TermlinkWorker& worker, Clock& clock, StatusPanels& status,
               Dialogs& dialogs, CurrentTerminal& current, PageSettings& settings, QWidget* parent = nullptr);

  // Valid only once the constructor has returned, because controller_ is set there.
  DownloadController& controller() { return *controller_; }
  // Refills CLB1; entries that stay keep their ticks.
  void showTerminals(const std::vector<std::string>& entries);

  using QWidget::setEnabled;
  std::vector<std::string> tickedEntries() const override;
  // Overloads QWidget::setEnabled; the using-declaration above keeps the one-argument form
  // callable.
  void setEnabled(DownloadControl control, bool enabled) override;
  void setRealtimeCaption(const std::string& caption) override;
  void setIntervalTicked(bool ticked) override;
  void setDailyTicked(bool ticked) override;
  std::string intervalMinutesText() const override;
  void setIntervalMinutesText(const std::string& text) override;
  void focusIntervalMinutes() override;
  std::string dailyTimeText() const override;
  int realtimeSeconds() const override;
  void clearRecords() override;
  void showRecords(const std::vector<std::string>& lines) override;
  void appendRecord(const std::string& line) override;
  std::vector<std::string> recordLines() const override;
  void clearMessages() override;
  void appendMessage(const std::string& line) override;

 private:
  QPushButton* button(const char* name, const char* caption, void (DownloadController::*action)());
  QWidget* buildOptions();
  QWidget* buildPanes();
  void offerClearing(QPlainTextEdit* pane);

  QListWidget* CLB1_;
  // Filled while the widgets are built and read by setEnabled.
  std::map<DownloadControl, QWidget*> controls_;
  QPushButton* btnRealDowLoad_;
  QCheckBox* CheckBox1_;
  QLineEdit* Edit11_;
  QCheckBox* CheckBox2_;
  QLineEdit* Edit10_;
  QSpinBox* SpinEdit15_;
  QComboBox* cbbDataFormat_;
  QPlainTextEdit* RichEdit1_;
  QPlainTextEdit* MemoError_;
  // Declared last, so it is destroyed before the other members and before QWidget deletes the
  // child widgets in its own destructor.
  std::unique_ptr<DownloadController> controller_;
};

}  // namespace termtool::ui
