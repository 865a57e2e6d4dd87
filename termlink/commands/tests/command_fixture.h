// The shared library loaded for one test process, with a serial line on COM1
// holding a new-type terminal 1 and an old-type terminal 2, and a new-type
// and an old-type LAN terminal.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "loaded_library.h"
#include "sim/card/card_terminal.h"
#include "sim/card/pty_line.h"
#include "sim/card/tcp_endpoint.h"

// Where a case talks to a terminal: serial or LAN, new-type or old-type.
struct Target {
  bool lan;
  bool newType;
  const char* name() const {
    return lan ? (newType ? "LAN new-type" : "LAN old-type") : (newType ? "serial new-type" : "serial old-type");
  }
};
inline constexpr Target kAllTargets[] = {{false, true}, {true, true}, {false, false}, {true, false}};

// A loopback address of the running test's own (tests run side by side in
// separate processes, and LAN terminals all listen on port 1024).
inline std::string testAddress(int host) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::size_t h = std::hash<std::string> {}(std::string(info->test_suite_name()) + "." + info->name());
  return "127." + std::to_string(10 + h % 200) + "." + std::to_string(1 + (h >> 8) % 250) + "." +
         std::to_string(host);
}

class CommandFixture : public ::testing::Test {
 public:
  const std::string newIpText = testAddress(1);
  const std::string oldIpText = testAddress(2);
  const char* const kNewIp = newIpText.c_str();
  const char* const kOldIp = oldIpText.c_str();

  explicit CommandFixture(const std::string& settings = "")
      : line_({std::make_shared<velsim::CardTerminal>(velsim::Generation::NewType, 1),
               std::make_shared<velsim::CardTerminal>(velsim::Generation::OldType, 2)}),
        newLan_(kNewIp, std::make_shared<velsim::CardTerminal>(velsim::Generation::NewType, 1)),
        oldLan_(kOldIp, std::make_shared<velsim::CardTerminal>(velsim::Generation::OldType, 1)),
        lib_("libtermlink.so", [&](const std::string& home) {
          std::string ports = "[Ports]\nCOM1=" + line_.path() + "\n";
          for (int p = 2; p <= 8; ++p) ports += "COM" + std::to_string(p) + "=/nonexistent/" + std::to_string(p) + "\n";
          writeText(home + "ports.ini", ports);
          if (!settings.empty()) writeText(home + "KQDLL.INI", "[PARAM]\n" + settings);
        }) {}

  // Calls the serial export (machine, port 1, args...) or its LAN twin (ip, args...).
  template <typename... Args>
  int call(const Target& t, const std::string& serialName, Args... args) {
    if (t.lan) {
      auto fn = lib_.get<int(const char*, Args...)>(("_LAN" + serialName.substr(1)).c_str());
      return fn(t.newType ? kNewIp : kOldIp, args...);
    }
    auto fn = lib_.get<int(int, int, Args...)>(serialName.c_str());
    return fn(t.newType ? 1 : 2, 1, args...);
  }

  template <typename Fn, typename... Args>
  auto callExport(const char* name, Args... args) {
    return lib_.get<Fn>(name)(args...);
  }

  velsim::CardTerminal& terminal(const Target& t) {
    if (t.lan) return t.newType ? newLan_.terminal() : oldLan_.terminal();
    return line_.terminal(t.newType ? 1 : 2);
  }
  velsim::ReceivedLog& received(const Target& t) {
    if (t.lan) return t.newType ? newLan_.received() : oldLan_.received();
    return line_.received();
  }
  // The body of the last new-type frame the target received.
  velsim::Bytes lastBody(const Target& t) {
    auto frames = received(t).new_frames();
    return frames.empty() ? velsim::Bytes {} : frames.back().body;
  }
  // The (command, data) of the last old-type data frame the target accepted.
  std::pair<std::uint8_t, velsim::Bytes> lastOldData(const Target& t) {
    auto data = terminal(t).snapshot().rosters.old_data;
    return data.empty() ? std::pair<std::uint8_t, velsim::Bytes> {} : data.back();
  }
  int lastError() { return lib_.get<int()>("_GETLASTERROR")(); }
  const LoadedLibrary& library() const { return lib_; }

  velsim::PtyLine line_;
  velsim::TcpEndpoint newLan_;
  velsim::TcpEndpoint oldLan_;
  LoadedLibrary lib_;
};
