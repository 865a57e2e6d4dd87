// A scripted terminal on 127.0.16.1 with the transport connected to it.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "zxnet/tests/scripted_terminal.h"
#include "zxnet/zxnet.h"

namespace zxnet_test {

// SetUp opens the transport here, and kCommandSize is the 14-byte packet the terminal reads per
// command.
inline constexpr const char* kTerminalAddress = "127.0.16.1";
inline constexpr std::size_t kCommandSize = 14;
inline constexpr std::size_t kReplySize = 10;

class ConnectedTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    terminal_ = std::make_unique<ScriptedTerminal>(kTerminalAddress);
    ASSERT_EQ(SocketOpen(kTerminalAddress, terminal_->port()), ZXNET_OK);
  }
  // The transport closes before the terminal is destroyed. The terminal's destructor joins its
  // script thread, then closes its sockets.
  void TearDown() override {
    SocketClose();
    terminal_.reset();
  }

  ScriptedTerminal& terminal() { return *terminal_; }

  std::unique_ptr<ScriptedTerminal> terminal_;
};

}  // namespace zxnet_test
