// A fresh library state in a temporary host folder, with simulated
// terminals on pseudo-terminal lines and loopback addresses.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "sim/card/card_terminal.h"
#include "sim/card/pty_line.h"
#include "sim/card/tcp_endpoint.h"
#include "platform/tests/temp_folder.h"
#include "termlink/library_state.h"

class SimFixture : public ::testing::Test {
 protected:
  using Gen = velsim::Generation;

  void SetUp() override { ::setenv("VELMORA_HOME", home.path().c_str(), 1); }

  // Writes KQDLL.INI lines of section PARAM, then starts the library.
  void load(const std::string& paramLines = "") {
    if (!paramLines.empty()) std::ofstream(home.path() + "KQDLL.INI") << "[PARAM]\n" << paramLines;
    termlink::loadLibrary();
  }

  static std::shared_ptr<velsim::CardTerminal> terminal(Gen gen, int machine = 1) {
    return std::make_shared<velsim::CardTerminal>(gen, static_cast<std::uint8_t>(machine));
  }

  // Maps COM1..COM8: the given ports to devices, every other to a missing one.
  void mapPorts(const std::map<int, std::string>& devices) {
    std::ofstream out(home.path() + "ports.ini");
    out << "[Ports]\n";
    for (int port = 1; port <= 8; ++port) {
      auto it = devices.find(port);
      out << "COM" << port << "=" << (it != devices.end() ? it->second : "/nonexistent/tty" + std::to_string(port))
          << "\n";
    }
  }

  // Starts a line on COM1 with the given terminals.
  velsim::PtyLine& lineOnCom1(std::vector<std::shared_ptr<velsim::CardTerminal>> terminals) {
    lines.push_back(std::make_unique<velsim::PtyLine>(std::move(terminals)));
    mapPorts({{1, lines.back()->path()}});
    return *lines.back();
  }

  velsim::TcpEndpoint& lan(const std::string& address, Gen gen) {
    endpoints.push_back(std::make_unique<velsim::TcpEndpoint>(address, terminal(gen)));
    return *endpoints.back();
  }

  // Open descriptors of this process that refer to the device.
  static int openDescriptorsOf(const std::string& device) {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
      while (dirent* e = ::readdir(dir)) {
        char target[512];
        std::string link = std::string("/proc/self/fd/") + e->d_name;
        ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == device) ++count;
      }
      ::closedir(dir);
    }
    return count;
  }

  TempFolder home;
  std::vector<std::unique_ptr<velsim::PtyLine>> lines;
  std::vector<std::unique_ptr<velsim::TcpEndpoint>> endpoints;
};
