// The RB20 driver installed with velreg into a store of its own, a host
// folder of its own, and a serial line on COM1 with a new-type terminal 1
// and an old-type terminal 2.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "automation/tests/temp_store.h"
#include "drivers/base/driver_registry_key.h"
#include "drivers/rb20/rb20_ids.h"
#include "machine/imachine.h"
#include "sim/card/card_terminal.h"
#include "sim/card/pty_line.h"

// The lines of a text file, without their line ends.
inline std::vector<std::string> linesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class Rb20Fixture : public ::testing::Test {
 protected:
  static constexpr int kNewType = 1;
  static constexpr int kOldType = 2;

  void SetUp() override {
    ::setenv("VELMORA_HOME", home_.path().c_str(), 1);
    std::string ports = "[Ports]\nCOM1=" + line_.path() + "\n";
    for (int p = 2; p <= 8; ++p) ports += "COM" + std::to_string(p) + "=/nonexistent/" + std::to_string(p) + "\n";
    std::ofstream(home_.path() + "ports.ini") << ports;
    ASSERT_EQ(runVelreg(store_, RB20DRV_PATH), 0);
    machine_ = create();
    ASSERT_NE(machine_, nullptr);
    machine_->setComNo(1);
  }

  std::shared_ptr<velmora::machine::IMachine> create() {
    const auto key = velmora::drivers::readDriverKey(store_.store().read(), velmora::drivers::rb20::kRb20ModelId);
    if (!key) return nullptr;
    return velmora::drivers::createMachine(store_.store(), key->guid);
  }

  velsim::CardTerminal& terminal(int machine) { return line_.terminal(static_cast<std::uint8_t>(machine)); }
  void addPunch(int machine, std::uint32_t card, velsim::DateTime t, std::uint8_t flag = 0) {
    terminal(machine).update([&](velsim::TerminalState& s) {
      s.records.add({card, t, static_cast<std::uint8_t>(machine), flag});
    });
  }

  TempFolder home_;
  TempStore store_;
  velsim::PtyLine line_ {{std::make_shared<velsim::CardTerminal>(velsim::Generation::NewType, kNewType),
                          std::make_shared<velsim::CardTerminal>(velsim::Generation::OldType, kOldType)}};
  std::shared_ptr<velmora::machine::IMachine> machine_;
};
