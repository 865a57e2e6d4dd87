// The shared library loaded for one test process, with simulated terminals:
// a serial line on COM1 with new-type terminal 1 and old-type terminal 2,
// and, when a test asks, a new-type and an old-type LAN terminal on
// 127.0.1.N and 127.0.1.N+1 (each test its own N: LAN terminals all listen
// on port 1024 and tests run side by side).
//
// KQDLL.INI is written in full by settings(); the library reads it again at
// every download, so a test may change it between calls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "loaded_library.h"
#include "platform/tests/full_disk.h"
#include "sim/card/card_terminal.h"
#include "sim/card/pty_line.h"
#include "sim/card/punches.h"
#include "sim/card/tcp_endpoint.h"
#include "termlink/termlink.h"

// Where a case talks to a terminal: serial or LAN, new-type or old-type.
struct Target {
  bool lan;
  bool newType;
  std::string name() const {
    return std::string(lan ? "LAN " : "serial ") + (newType ? "new-type" : "old-type");
  }
};
inline constexpr Target kAllTargets[] = {{false, true}, {true, true}, {false, false}, {true, false}};

// What the host's hooks saw, one text per call.
struct HookLog {
  std::vector<std::string> progress;
  std::vector<std::string> messages;

  static void open(void* self, const char* caption, const char* text, int maximum) {
    log(self).push_back("open|" + std::string(caption) + "|" + text + "|" + std::to_string(maximum));
  }
  static void step(void* self, int position, const char* text) {
    log(self).push_back("step|" + std::to_string(position) + (text ? "|" + std::string(text) : ""));
  }
  static void close(void* self) { log(self).push_back("close"); }
  static void message(void* self, const char* caption, const char* text) {
    static_cast<HookLog*>(self)->messages.push_back(std::string(caption) + "|" + text);
  }

 private:
  static std::vector<std::string>& log(void* self) { return static_cast<HookLog*>(self)->progress; }
};

// Names in a folder matching the pattern, sorted; none when it is missing.
inline std::vector<std::string> namesIn(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  if (!std::filesystem::is_directory(folder)) return names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const auto name = e.path().filename().string();
    if (std::regex_match(name, std::regex(pattern))) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class RecordsFixture : public ::testing::Test {
 protected:
  using Gen = velsim::Generation;
  using Settings = std::map<std::string, std::string>;

  // Starts the terminals and loads the library; LAN terminals on
  // 127.0.1.lanHost (new-type) and .lanHost+1 (old-type) when lanHost > 0.
  void start(int lanHost, const Settings& overrides = {}) {
    line_ = std::make_unique<velsim::PtyLine>(std::vector{terminalOf(Gen::NewType, 1), terminalOf(Gen::OldType, 2)});
    if (lanHost > 0) {
      newIp_ = "127.0.1." + std::to_string(lanHost);
      oldIp_ = "127.0.1." + std::to_string(lanHost + 1);
      newLan_ = std::make_unique<velsim::TcpEndpoint>(newIp_, terminalOf(Gen::NewType, 1));
      oldLan_ = std::make_unique<velsim::TcpEndpoint>(oldIp_, terminalOf(Gen::OldType, 1));
    }
    lib_.emplace("libtermlink.so", [&](const std::string& home) {
      std::string ports = "[Ports]\nCOM1=" + line_->path() + "\n";
      for (int p = 2; p <= 8; ++p) ports += "COM" + std::to_string(p) + "=/nonexistent/" + std::to_string(p) + "\n";
      writeText(home + "ports.ini", ports);
      writeSettings(home, overrides);
    });
    using ProgressHook = int(TL_PROGRESS_OPEN, TL_PROGRESS_STEP, TL_PROGRESS_CLOSE, void*);
    using MessageHook = int(TL_MESSAGE, void*);
    exported<ProgressHook>("_SETPROGRESSHOOK")(&HookLog::open, &HookLog::step, &HookLog::close, &hooks);
    exported<MessageHook>("_SETMESSAGEHOOK")(&HookLog::message, &hooks);
  }

  // Rewrites KQDLL.INI: the defaults of a fresh file with FORMAT 0, then the overrides.
  void settings(const Settings& overrides) { writeSettings(home(), overrides); }

  std::string home() const { return lib_->home(); }
  const char* ip(const Target& t) const { return (t.newType ? newIp_ : oldIp_).c_str(); }

  // The serial export (machine 1 or 2, port 1, args...) or its LAN twin (ip, args...).
  template <typename Result = int, typename... Args>
  Result call(const Target& t, const std::string& serialName, Args... args) {
    if (t.lan) return exported<Result(const char*, Args...)>("_LAN" + serialName.substr(1))(ip(t), args...);
    return exported<Result(int, int, Args...)>(serialName)(t.newType ? 1 : 2, 1, args...);
  }

  template <typename Fn>
  Fn* exported(const std::string& name) {
    return lib_->get<Fn>(name.c_str());
  }
  int lastError() { return exported<int()>("_GETLASTERROR")(); }

  velsim::CardTerminal& terminal(const Target& t) {
    if (t.lan) return t.newType ? newLan_->terminal() : oldLan_->terminal();
    return line_->terminal(t.newType ? 1 : 2);
  }
  velsim::PtyLine& line() { return *line_; }

  // Stores punches in the terminal, each with the terminal's machine number.
  void store(const Target& t, std::vector<velsim::PunchRecord> punches) {
    for (auto& p : punches) p.machine = terminal(t).machine_number();
    velsim::store_punches(terminal(t), punches);
  }
  std::size_t storedCount(const Target& t) { return terminal(t).snapshot().records.records.size(); }
  // The terminal takes the host's last bytes a moment after the export has
  // returned: true once `holds(state)`, false after 2 s.
  template <typename Holds>
  bool settles(const Target& t, Holds holds) {
    for (int i = 0; i < 200; ++i) {
      if (holds(terminal(t).snapshot())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::size_t storedCountSettling(const Target& t, std::size_t expected) {
    settles(t, [&](const velsim::TerminalState& s) { return s.records.records.size() == expected; });
    return storedCount(t);
  }

  static std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string recordFile(const char* name = "KQREC.TXT") { return readText(home() + name); }

  // Names in DownBak matching the pattern, sorted.
  std::vector<std::string> backups(const std::string& pattern = ".*") { return namesIn(home() + "DownBak", pattern); }
  std::string backup(const std::string& name) { return readText(home() + "DownBak/" + name); }
  void clearBackups() { std::filesystem::remove_all(home() + "DownBak"); }

  HookLog hooks;

 private:
  static std::shared_ptr<velsim::CardTerminal> terminalOf(Gen gen, int machine) {
    return std::make_shared<velsim::CardTerminal>(gen, static_cast<std::uint8_t>(machine));
  }
  static void writeSettings(const std::string& home, const Settings& overrides) {
    Settings all{{"DLLVERSION", "3.0-20070418"}, {"CARDLEN", "6"},      {"IPNOTYPE", "1"}, {"ISOVERFILE", "1"},
                 {"ISDELERECORD", "1"},          {"KQTXTPATH", home}, {"FORMAT", "0"}};
    for (const auto& [key, value] : overrides) all[key] = value;
    std::string text = "[PARAM]\n";
    for (const auto& [key, value] : all) text += key + "=" + value + "\n";
    writeText(home + "KQDLL.INI", text);
  }

  std::unique_ptr<velsim::PtyLine> line_;
  std::unique_ptr<velsim::TcpEndpoint> newLan_;
  std::unique_ptr<velsim::TcpEndpoint> oldLan_;
  std::string newIp_;
  std::string oldIp_;
  std::optional<LoadedLibrary> lib_;
};

using velmora::testing::FullDisk;

// Punches whose lines tests spell out: card 54321 at 2007-04-18 08:05:30,
// card 12345 at 2012-11-30 17:59 with flag 0x80, card 7 at 2015-01-02 00:00:59
// with flag 0x40.
inline std::vector<velsim::PunchRecord> threePunches() {
  return {{54321, {2007, 4, 18, 8, 5, 30, 0}, 1, 0x00},
          {12345, {2012, 11, 30, 17, 59, 0, 0}, 1, 0x80},
          {7, {2015, 1, 2, 0, 0, 59, 0}, 1, 0x40}};
}
