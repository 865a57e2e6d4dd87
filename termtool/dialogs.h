// The operator's dialogs: message boxes captioned "信息", "警告" or "错误",
// yes/no confirmations captioned "确认", and file choosers. Filters are
// written as "description|pattern|description|pattern...".
#pragma once

#include <optional>
#include <string>

namespace termtool {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void inform(const std::string& text) = 0;
  virtual void warn(const std::string& text) = 0;
  virtual void error(const std::string& text) = 0;
  virtual bool confirm(const std::string& text) = 0;
  // The chosen path, or nothing when cancelled.
  virtual std::optional<std::string> openFile(const std::string& filter, const std::string& folder) = 0;
  virtual std::optional<std::string> saveFile(const std::string& filter, const std::string& folder) = 0;
};

}  // namespace termtool
