// A scripted terminal (or modem) on the master side of a pseudo-terminal
// whose slave side a fresh host folder's ports.ini maps to COM<port>.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "outside/zxser/zxser.h"
#include "zxnet/tests/scripted_terminal.h"

namespace zxser_test {

using zxnet_test::Bytes;

// The string's characters are copied byte for byte with no terminator, so "AT\r" gives three
// bytes.
inline Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Holds the pty master. A background thread plays a script of reads and answers, and requests()
// and drain() join that thread before they touch the collected bytes or read the master
// themselves.
class PtyTerminal {
 public:
  // Reads `requestLength` bytes (or up to a CR when `line`), then writes
  // `answer` (nothing when empty).
  struct Step {
    std::size_t requestLength = 0;
    Bytes answer;
    bool line = false;
  };

  // Only the slave's name is kept; its descriptor is closed at once so the code under test opens
  // it by path. If openpty fails, master_ stays -1 and the test is marked failed but continues.
  PtyTerminal() {
    char name[128];
    int slave = -1;
    if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0) {
      ADD_FAILURE() << "openpty failed";
      return;
    }
    ::close(slave);
    slavePath_ = name;
  }
  ~PtyTerminal() {
    if (thread_.joinable()) thread_.join();
    if (master_ >= 0) ::close(master_);
  }

  const std::string& slavePath() const { return slavePath_; }

  void script(std::vector<Step> steps) {
    // A previous script is joined before requests_ is cleared, because the thread appends to it
    // without a lock.
    if (thread_.joinable()) thread_.join();
    requests_.clear();
    thread_ = std::thread([this, steps = std::move(steps)] {
      for (const Step& step : steps) {
        // Each step waits up to kStepWaitMs. A line step has no count limit and stops only after a
        // CR or at the time-out. A step that times out records whatever arrived, possibly nothing,
        // and still writes its answer.
        requests_.push_back(read(step.line ? SIZE_MAX : step.requestLength, kStepWaitMs, step.line));
        if (!step.answer.empty()) (void)!::write(master_, step.answer.data(), step.answer.size());
      }
    });
  }

  const std::vector<Bytes>& requests() {
    if (thread_.joinable()) thread_.join();
    return requests_;
  }

  Bytes drain(int ms) {
    if (thread_.joinable()) thread_.join();
    // Collects what arrives within `ms` once the script thread has ended; nothing is written back.
    return read(SIZE_MAX, ms, false);
  }

 private:
  static constexpr int kStepWaitMs = 5000;

  // Stops at `count` bytes, at the deadline, or, with toCarriageReturn, right after a CR, which is
  // kept. A poll time-out or interruption loops to recompute the time left. A poll without POLLIN
  // or a failed read sleeps 2 ms so the loop does not spin.
  Bytes read(std::size_t count, int ms, bool toCarriageReturn) {
    Bytes bytes;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (bytes.size() < count) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
      if (left <= 0) break;
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      std::uint8_t b = 0;
      if ((p.revents & POLLIN) == 0 || ::read(master_, &b, 1) != 1) {
        // The slave side is not open (yet or any more).
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      bytes.push_back(b);
      if (toCarriageReturn && b == '\r') break;
    }
    return bytes;
  }

  int master_ = -1;
  std::string slavePath_;
  std::thread thread_;
  std::vector<Bytes> requests_;
};

// COM3 mapped to a pseudo-terminal in a fresh host folder.
class SerialTerminal : public ::testing::Test {
 protected:
  // This number must match the COM<port> key that SetUp writes to the ini.
  static constexpr int kPort = 3;

  // mkdtemp fills the template in place in the string's buffer. The ini is written here, before
  // any test body calls ZxSerOpen.
  void SetUp() override {
    std::string home = "/tmp/zxser-test-XXXXXX";
    ASSERT_NE(::mkdtemp(home.data()), nullptr);
    home_ = home;
    ::setenv("VELMORA_HOME", home.c_str(), 1);
    std::ofstream ini(home_ / "ports.ini");
    ini << "[Ports]\nCOM" << kPort << "=" << terminal_.slavePath() << "\n";
  }
  void TearDown() override {
    // The line is closed before the folder is removed. ZxSerClose returns ZXSER_OK even when no
    // line is open.
    ZxSerClose();
    std::filesystem::remove_all(home_);
  }

  PtyTerminal terminal_;
  std::filesystem::path home_;
};

}  // namespace zxser_test
