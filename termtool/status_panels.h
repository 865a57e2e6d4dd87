// The main window's status bar: panel 0 the running action, panel 1 the
// current terminal or counters, panel 2 the library version.
#pragma once

#include <string>

namespace termtool {

class StatusPanels {
 public:
  virtual ~StatusPanels() = default;
  virtual void setPanel(int panel, const std::string& text) = 0;
};

}  // namespace termtool
