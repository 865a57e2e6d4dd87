/*
 * Implements Dialogs with Qt message boxes and file dialogs, all parented to the given widget, and
 * converts pipe-separated filters to Qt's form.
 */
#include "termtool/ui/qt_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include "termtool/texts.h"
#include "termtool/ui/qt_text.h"

namespace termtool::ui {

QString qtFileFilter(const std::string& filter) {
  const QStringList parts = qs(filter).split('|');
  QStringList filters;
  // Parts are taken in name-and-pattern pairs and an odd last part is dropped, so "a|*.a|b" gives
  // "a (*.a)" and an empty filter gives an empty string.
  for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + " (" + parts[i + 1] + ")";
  return filters.join(";;");
}

void QtDialogs::inform(const std::string& text) {
  QMessageBox::information(parent_, qs(texts::kInformation), qs(text));
}

void QtDialogs::warn(const std::string& text) { QMessageBox::warning(parent_, qs(texts::kWarning), qs(text)); }

void QtDialogs::error(const std::string& text) { QMessageBox::critical(parent_, qs(texts::kError), qs(text)); }

bool QtDialogs::confirm(const std::string& text) {
  // Yes is the default button, and only Yes returns true.
  return QMessageBox::question(parent_, qs(texts::kConfirm), qs(text), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

std::optional<std::string> QtDialogs::openFile(const std::string& filter, const std::string& folder) {
  const QString path = QFileDialog::getOpenFileName(parent_, QString(), qs(folder), qtFileFilter(filter));
  // An empty path means the dialog was cancelled, and it becomes nullopt.
  if (path.isEmpty()) return std::nullopt;
  return ss(path);
}

std::optional<std::string> QtDialogs::saveFile(const std::string& filter, const std::string& folder) {
  const QString path = QFileDialog::getSaveFileName(parent_, QString(), qs(folder), qtFileFilter(filter));
  if (path.isEmpty()) return std::nullopt;
  return ss(path);
}

}  // namespace termtool::ui
