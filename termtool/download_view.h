// What the record download page shows, as its controller sees it.
#pragma once

#include <string>
#include <vector>

namespace termtool {

enum class DownloadControl { Download, DownAll, DeleteAll, Find, ExportReal, Realtime, TerminalList };

class DownloadView {
 public:
  virtual ~DownloadView() = default;

  // The ticked entries of CLB1, in list order.
  virtual std::vector<std::string> tickedEntries() const = 0;
  virtual void setEnabled(DownloadControl control, bool enabled) = 0;
  virtual void setRealtimeCaption(const std::string& caption) = 0;

  virtual void setIntervalTicked(bool ticked) = 0;
  virtual void setDailyTicked(bool ticked) = 0;
  virtual std::string intervalMinutesText() const = 0;
  virtual void setIntervalMinutesText(const std::string& text) = 0;
  virtual void focusIntervalMinutes() = 0;
  virtual std::string dailyTimeText() const = 0;
  virtual int realtimeSeconds() const = 0;

  // RichEdit1: the record lines.
  virtual void clearRecords() = 0;
  virtual void showRecords(const std::vector<std::string>& lines) = 0;
  virtual void appendRecord(const std::string& line) = 0;
  virtual std::vector<std::string> recordLines() const = 0;
  // MemoError: one line per terminal and action.
  virtual void clearMessages() = 0;
  virtual void appendMessage(const std::string& line) = 0;
};

}  // namespace termtool
