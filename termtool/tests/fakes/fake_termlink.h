// A stand-in library: answers each call from a table keyed by the call as
// text ("_DOWNLOADS(1,1)", "_LANDOWNLOADS(127.0.7.1)") and logs the calls.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "termtool/termlink_calls.h"

namespace termtool::testing {

class FakeTermlink : public Termlink {
 public:
  // A scripted answer: the call returns result, and lastError becomes what getLastError reports
  // afterwards.
  struct Answer {
    int result = 0;
    int lastError = 0;
  };

  std::vector<std::string> calls;
  std::map<std::string, Answer> answers;           // unlisted calls answer 0
  std::map<std::string, std::deque<std::string>> lines;  // text answers, one per call
  std::function<void(const std::string& call)> onCall;  // e.g. writes the record file

  // The window tests show this text in status panel 2 behind a version prefix.
  std::string getVersion() override { return "3.0-20070418"; }
  // Reports the lastError of the most recent listed call. Unlisted calls leave it unchanged, so an
  // earlier code can persist.
  int getLastError() override { return lastError_; }
  // Only -4, -6 and -10 have texts. Any other code yields an empty string.
  std::string getLastErrorMsg(int code) override {
    static const std::map<int, std::string> texts = {
        {-4, "Cannot connect the IP address!"},
        {-6, "There are no data in the attendance machine!"},
        {-10, "After transmits the initial,Has not received to ACK!"}};
    const auto it = texts.find(code);
    return it == texts.end() ? "" : it->second;
  }
  int isNewOld(int m, int p) override { return call("_ISNEWOLD", m, p); }
  int lanIsNewOld(const std::string& ip) override { return call("_LANISNEWOLD", ip); }
  int downloads(int m, int p) override { return call("_DOWNLOADS", m, p); }
  int lanDownloads(const std::string& ip) override { return call("_LANDOWNLOADS", ip); }
  int downAllData(int m, int p, int s) override { return call("_DOWNAllDATA", m, p, s); }
  int lanDownAllData(const std::string& ip, int s) override { return call("_LANDOWNAllDATA", ip, s); }
  int deleteRecords(int m, int p) override { return call("_DELETE", m, p); }
  int lanDeleteRecords(const std::string& ip) override { return call("_LANDELETE", ip); }
  std::string realDownload(int m, int p) override { return text("_REALDOWNLOAD", m, p); }
  std::string lanRealDownload(const std::string& ip) override { return text("_LANREALDOWNLOAD", ip); }
  int lanRealIni(const std::string& ip) override { return call("_LANREALINI", ip); }
  std::string lanRealData(int socket) override { return text("_LANREALDATA", socket); }
  int lanCloseSock(int socket) override { return call("_LANCLOSESOCK", socket); }
  int converFile(const std::string& folder, const std::string& name) override {
    return call("_CONVERFILE", folder, name);
  }

 private:
  static std::string arg(int v) { return std::to_string(v); }
  static std::string arg(const std::string& v) { return v; }

  // Builds the call text; for example, downloads(1,1) gives _DOWNLOADS(1,1). The fold puts a comma
  // before every argument except the first. The text is logged and onCall runs before any answer
  // is looked up, so the hook fires even for unlisted calls.
  template <typename... Args>
  std::string record(const char* name, const Args&... args) {
    std::string text = std::string(name) + "(";
    bool first = true;
    ((text += (first ? "" : ",") + arg(args), first = false), ...);
    text += ")";
    calls.push_back(text);
    if (onCall) onCall(text);
    return text;
  }

  // Unlisted calls return 0 without touching lastError_.
  template <typename... Args>
  int call(const char* name, const Args&... args) {
    const auto it = answers.find(record(name, args...));
    if (it == answers.end()) return 0;
    lastError_ = it->second.lastError;
    return it->second.result;
  }

  // Pops one scripted line per call. An empty queue gives an empty string, and operator[] adds an
  // empty queue for a key never seen.
  template <typename... Args>
  std::string text(const char* name, const Args&... args) {
    auto& queue = lines[record(name, args...)];
    if (queue.empty()) return "";
    std::string line = queue.front();
    queue.pop_front();
    return line;
  }

  int lastError_ = 0;
};

}  // namespace termtool::testing
