/*
 * Moves the library's progress and message notices onto the thread this object lives on. One
 * progress dialog is created on first use and reused by later calls.
 */
#include "termtool/ui/progress_display.h"

#include <QMessageBox>
#include <QProgressDialog>
#include <QThread>

#include "termtool/texts.h"
#include "termtool/ui/qt_text.h"

namespace termtool::ui {

ProgressDisplay::ProgressDisplay(QWidget* parent) : parent_(parent) {}

ProgressDisplay::~ProgressDisplay() { delete dialog_; }

template <typename Step>
void ProgressDisplay::onWindowThread(Step step, bool wait) {
  if (QThread::currentThread() == thread()) {
    step();
    return;
  }
  // Progress calls are queued and return at once; message calls pass wait, so the calling thread
  // blocks until the box is closed.
  QMetaObject::invokeMethod(this, std::move(step), wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

void ProgressDisplay::progressOpen(const std::string& caption, const std::string& text, int maximum) {
  onWindowThread([this, caption, text, maximum] {
    if (!dialog_) {
      dialog_ = new QProgressDialog(parent_);
      dialog_->setObjectName("ProgressDialog");
      dialog_->setWindowModality(Qt::NonModal);
      // There is no cancel button, and with autoClose and autoReset off the dialog stays shown at
      // its maximum until progressClose hides it.
      dialog_->setCancelButton(nullptr);
      dialog_->setAutoClose(false);
      dialog_->setAutoReset(false);
      dialog_->setMinimumDuration(0);
    }
    dialog_->setWindowTitle(qs(caption));
    dialog_->setLabelText(qs(text));
    dialog_->setRange(0, maximum);
    dialog_->setValue(0);
    dialog_->show();
  });
}

void ProgressDisplay::progressStep(int position, const std::optional<std::string>& text) {
  onWindowThread([this, position, text] {
    // Steps that arrive before any progressOpen are dropped.
    if (!dialog_) return;
    if (text) dialog_->setLabelText(qs(*text));
    dialog_->setValue(position);
  });
}

void ProgressDisplay::progressClose() {
  onWindowThread([this] {
    if (dialog_) dialog_->hide();
  });
}

void ProgressDisplay::message(const std::string& caption, const std::string& text) {
  onWindowThread(
      [this, caption, text] {
        // An empty caption falls back to the error title.
        QMessageBox::critical(parent_, qs(caption.empty() ? texts::kError : caption.c_str()), qs(text));
      },
      true);
}

}  // namespace termtool::ui
