// The record download page as plain data.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "termtool/download_view.h"
#include "termtool/status_panels.h"

namespace termtool::testing {

// Each setter stores its value and each getter returns the stored field, so tests both script the
// page's input and read its output here.
class FakeDownloadView : public DownloadView {
 public:
  std::vector<std::string> ticked;
  // Holds only the controls the page has set. The fixture's enabled() reads it with at.
  std::map<DownloadControl, bool> enabled;
  std::string realtimeCaption;
  bool intervalTicked = false;
  bool dailyTicked = false;
  // These defaults match the widgets' initial values: 60 minutes, 10:00 and 2 seconds.
  std::string minutes = "60";
  bool minutesFocused = false;
  std::string dailyTime = "10:00";
  int seconds = 2;
  std::vector<std::string> records;
  std::vector<std::string> messages;

  std::vector<std::string> tickedEntries() const override { return ticked; }
  void setEnabled(DownloadControl c, bool e) override { enabled[c] = e; }
  void setRealtimeCaption(const std::string& c) override { realtimeCaption = c; }
  void setIntervalTicked(bool t) override { intervalTicked = t; }
  void setDailyTicked(bool t) override { dailyTicked = t; }
  std::string intervalMinutesText() const override { return minutes; }
  void setIntervalMinutesText(const std::string& t) override { minutes = t; }
  void focusIntervalMinutes() override { minutesFocused = true; }
  std::string dailyTimeText() const override { return dailyTime; }
  int realtimeSeconds() const override { return seconds; }
  void clearRecords() override { records.clear(); }
  // showRecords replaces the whole pane, while appendRecord adds one line at the end.
  void showRecords(const std::vector<std::string>& lines) override { records = lines; }
  void appendRecord(const std::string& line) override { records.push_back(line); }
  std::vector<std::string> recordLines() const override { return records; }
  void clearMessages() override { messages.clear(); }
  void appendMessage(const std::string& line) override { messages.push_back(line); }
};

// Keeps the latest text of each panel and a history of every write in order, so a text replaced by
// a later write can still be found.
class FakeStatus : public StatusPanels {
 public:
  std::string panels[3];
  std::vector<std::string> history;  // "0:text"
  void setPanel(int panel, const std::string& text) override {
    // The panel number indexes a three-element array with no range check, so only 0 to 2 are
    // valid.
    panels[panel] = text;
    history.push_back(std::to_string(panel) + ":" + text);
  }
};

}  // namespace termtool::testing
