// The worker-side loops of the record download page: download, download
// all and clear, each over the ticked terminals in list order. What they
// show goes through a report that hands it to the window's thread.
#pragma once

#include <string>
#include <vector>

#include "termtool/clock.h"
#include "termtool/current_terminal.h"
#include "termtool/termlink_calls.h"

namespace termtool {

struct BatchTarget {
  CurrentTerminal terminal;
  // Modem terminals and entries of an unknown type cannot be served.
  bool supported = true;
  std::string label;
};

class BatchReport {
 public:
  virtual ~BatchReport() = default;
  virtual void makeCurrent(const CurrentTerminal& terminal) = 0;
  virtual void status(int panel, const std::string& text) = 0;
  virtual void message(const std::string& line) = 0;
  virtual void clearRecords() = 0;
  virtual void showRecords(const std::vector<std::string>& lines) = 0;
  virtual void appendRecord(const std::string& line) = 0;
};

struct DownloadTexts {
  std::string starting;  // [FMhard] 011062
  std::string unshown;   // [FMhard] 011063, or the page's default
};

// The pause between two terminals.
inline constexpr int kPauseBetweenTerminalsMs = 3000;

// Stored records (_DOWNLOADS / _LANDOWNLOADS); the record file is shown
// from `recordFile`.
void downloadStored(Termlink& termlink, Clock& clock, const std::vector<BatchTarget>& targets,
                    const DownloadTexts& shown, const std::string& recordFile, BatchReport& report);
// All records of new-type terminals (_DOWNAllDATA / _LANDOWNAllDATA after
// asking the generation).
void downloadAll(Termlink& termlink, Clock& clock, const std::vector<BatchTarget>& targets,
                 const DownloadTexts& shown, const std::string& recordFile, BatchReport& report);
// Clears the terminals' records (_DELETE / _LANDELETE); `caption` is the
// button's, shown while each runs.
void clearStored(Termlink& termlink, const std::vector<BatchTarget>& targets, const std::string& caption,
                 BatchReport& report);

}  // namespace termtool
