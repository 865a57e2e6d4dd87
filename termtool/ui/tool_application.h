// The application object of the setup tool: hints appear after 500 ms, the
// window font "宋体" falls back to an installed CJK font, and an exception
// that reaches the main loop is shown in a message box instead of ending
// the program.
#pragma once

#include <QApplication>

namespace termtool::ui {

class ToolApplication : public QApplication {
 public:
  ToolApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace termtool::ui
