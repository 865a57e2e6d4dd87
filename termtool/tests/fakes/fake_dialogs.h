// Dialogs that answer from a script and remember what they showed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "termtool/dialogs.h"

namespace termtool::testing {

// Every dialog is logged in shown with a kind prefix. Confirmations return answer, which is true
// unless a test declines.
class FakeDialogs : public Dialogs {
 public:
  std::vector<std::string> shown;  // "信息: text", "警告: text", "确认: text" ...
  bool answer = true;
  // An empty value means the user cancelled the file dialog.
  std::optional<std::string> chosenFile;
  std::string lastFilter;
  std::string lastFolder;

  void inform(const std::string& text) override { shown.push_back("信息: " + text); }
  void warn(const std::string& text) override { shown.push_back("警告: " + text); }
  void error(const std::string& text) override { shown.push_back("错误: " + text); }
  bool confirm(const std::string& text) override {
    shown.push_back("确认: " + text);
    return answer;
  }
  std::optional<std::string> openFile(const std::string& filter, const std::string& folder) override {
    lastFilter = filter;
    lastFolder = folder;
    return chosenFile;
  }
  // Delegates to openFile, so save dialogs also record lastFilter and lastFolder and get the same
  // chosenFile answer.
  std::optional<std::string> saveFile(const std::string& filter, const std::string& folder) override {
    return openFile(filter, folder);
  }
};

}  // namespace termtool::testing
