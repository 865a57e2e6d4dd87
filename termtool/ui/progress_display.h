// Shows what the library reports during a call: its progress in a modeless
// progress dialog and its messages in a message box. The library calls in
// on the worker thread; the dialogs live on the window's thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QProgressDialog>

#include "termtool/library_notices.h"


class QWidget;

namespace termtool::ui {

class ProgressDisplay : public QObject, public LibraryNotices {
 public:
  // Lives on the calling (window) thread; `parent` owns the dialogs.
  explicit ProgressDisplay(QWidget* parent);
  ~ProgressDisplay() override;

  void progressOpen(const std::string& caption, const std::string& text, int maximum) override;
  void progressStep(int position, const std::optional<std::string>& text) override;
  void progressClose() override;
  void message(const std::string& caption, const std::string& text) override;

  QProgressDialog* dialog() const { return dialog_; }

 private:
  template <typename Step>
  void onWindowThread(Step step, bool wait = false);

  QWidget* parent_;
  QPointer<QProgressDialog> dialog_;
};

}  // namespace termtool::ui
