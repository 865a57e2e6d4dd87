// The host's progress display for the length of one download: shown when
// made, closed by close() or, on any way out, when it goes.
#pragma once

#include <string>

#include "termlink/hooks.h"

namespace termlink::records {

class ProgressDisplay {
 public:
  ProgressDisplay(const std::string& caption, const std::string& text, long long maximum);
  ~ProgressDisplay() { close(); }
  ProgressDisplay(const ProgressDisplay&) = delete;
  ProgressDisplay& operator=(const ProgressDisplay&) = delete;

  void step(long long position, const std::string& text = {});
  void close() { hooks::progressClose(); }
};

}  // namespace termlink::records
