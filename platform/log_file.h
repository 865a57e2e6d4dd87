// An append-only text log: opened (created when missing), lines appended,
// closed. A failed write closes the log; the failure is otherwise ignored.
#pragma once

#include <string>

namespace velmora::platform {

class AppendLog {
 public:
  AppendLog() = default;
  ~AppendLog() { close(); }
  AppendLog(const AppendLog&) = delete;
  AppendLog& operator=(const AppendLog&) = delete;

  bool open(const std::string& path);
  bool isOpen() const { return fd_ >= 0; }
  // Appends the text and a line end.
  void writeLine(const std::string& text);
  void close();

 private:
  int fd_ = -1;
};

}  // namespace velmora::platform
