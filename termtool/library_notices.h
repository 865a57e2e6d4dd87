// What the library tells its host while a call runs: a progress display
// for long work and messages for the operator. Called on the worker thread.
#pragma once

#include <optional>
#include <string>

namespace termtool {

class LibraryNotices {
 public:
  virtual ~LibraryNotices() = default;
  virtual void progressOpen(const std::string& caption, const std::string& text, int maximum) = 0;
  // No text: keep the shown one.
  virtual void progressStep(int position, const std::optional<std::string>& text) = 0;
  virtual void progressClose() = 0;
  // Returns when the operator has seen it.
  virtual void message(const std::string& caption, const std::string& text) = 0;
};

}  // namespace termtool
