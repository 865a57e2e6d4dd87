// The operator's dialogs as Qt message boxes and file dialogs.
#pragma once

#include <QString>

#include "termtool/dialogs.h"

class QWidget;

namespace termtool::ui {

// "bin文件|*.bin|所有文件|*.*" -> "bin文件 (*.bin);;所有文件 (*.*)"
QString qtFileFilter(const std::string& filter);

class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent) : parent_(parent) {}

  void inform(const std::string& text) override;
  void warn(const std::string& text) override;
  void error(const std::string& text) override;
  bool confirm(const std::string& text) override;
  std::optional<std::string> openFile(const std::string& filter, const std::string& folder) override;
  std::optional<std::string> saveFile(const std::string& filter, const std::string& folder) override;

 private:
  QWidget* parent_;
};

}  // namespace termtool::ui
