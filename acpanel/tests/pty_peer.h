// Scripted peers for the panel library's tests. Each test gets a fresh host
// folder (VELMORA_HOME) whose ports.ini maps the ports it uses; a port may
// be mapped to the slave side of a pseudo-terminal whose master side the
// test holds: it reads what the library wrote and answers bytes, directly or
// from a script that runs on a thread of its own.
#pragma once

#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "acpanel/acpanel.h"

namespace acpanel_test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A request frame as the panel sees it: preamble, address, the bytes, XOR of the bytes.
inline Bytes panelRequest(std::uint8_t address, const Bytes& commandAndData) {
  Bytes frame{0x81, 0x81, 0x81, address};
  std::uint8_t check = 0;
  for (std::uint8_t b : commandAndData) {
    frame.push_back(b);
    check ^= b;
  }
  frame.push_back(check);
  return frame;
}

// A panel's reply: preamble, address, status, data, XOR of status and data.
inline Bytes panelReply(std::uint8_t address, std::uint8_t status, const Bytes& data = {}) {
  Bytes commandAndData{status};
  commandAndData.insert(commandAndData.end(), data.begin(), data.end());
  return panelRequest(address, commandAndData);
}

// "ppp": the port characters of a buffer.
inline std::string portText(int port) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", port);
  return text;
}

// A caller buffer: "pppaaa", 34 spaces of result text and a "#" after them
// that shows any write past character 39.
inline std::string callerBuffer(int port, int address) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d%03d", port, address);
  return std::string(text) + std::string(34, ' ') + "#";
}

// The master side of one pseudo-terminal.
class PtyPeer {
 public:
  // One step of a script: read one request (`requestLength` bytes, or up to
  // and including `endsWith`), wait `delayMs`, then write `reply` (nothing
  // when it is empty).
  struct Step {
    std::size_t requestLength = 0;
    std::optional<std::uint8_t> endsWith;
    Bytes reply;
    int delayMs = 0;

    // A request of `length` bytes answered with `reply` after `delayMs`.
    static Step answer(std::size_t length, Bytes reply, int delayMs = 0) {
      return {length, std::nullopt, std::move(reply), delayMs};
    }
    // A request of `length` bytes left unanswered.
    static Step silent(std::size_t length) { return {length, std::nullopt, {}, 0}; }
    // A request up to and including `last` (a modem command line), answered.
    static Step line(std::uint8_t last, Bytes reply, int delayMs = 0) {
      return {0, last, std::move(reply), delayMs};
    }
  };

  PtyPeer() {
    char name[128];
    int slave = -1;
    if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0) {
      ADD_FAILURE() << "openpty failed";
      return;
    }
    ::close(slave);
    slavePath_ = name;
  }

  ~PtyPeer() {
    if (script_.joinable()) script_.join();
    if (master_ >= 0) ::close(master_);
  }

  PtyPeer(const PtyPeer&) = delete;
  PtyPeer& operator=(const PtyPeer&) = delete;

  const std::string& slavePath() const { return slavePath_; }

  void send(const Bytes& bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        ADD_FAILURE() << "writing to the pseudo-terminal failed";
        return;
      }
      done += static_cast<std::size_t>(n);
    }
  }

  // What arrives until `count` bytes came, `endsWith` came, or `ms` passed.
  Bytes read(std::size_t count, int ms, std::optional<std::uint8_t> endsWith = std::nullopt) const {
    Bytes bytes;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (bytes.size() < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      std::uint8_t b = 0;
      const ssize_t n = (p.revents & POLLIN) != 0 ? ::read(master_, &b, 1) : -1;
      if (n != 1) {
        // The slave side is not open (yet or any more): nothing to read.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      bytes.push_back(b);
      if (endsWith && b == *endsWith) break;
    }
    return bytes;
  }

  // Everything that arrives within `ms`: shows that nothing was sent.
  Bytes drain(int ms) const { return read(SIZE_MAX, ms); }

  // Runs the steps on a thread of its own; `requests()` ends it.
  void script(std::vector<Step> steps) {
    if (script_.joinable()) script_.join();
    requests_.clear();
    script_ = std::thread([this, steps = std::move(steps)] {
      for (const Step& step : steps) {
        requests_.push_back(read(step.endsWith ? SIZE_MAX : step.requestLength, kStepWaitMs, step.endsWith));
        if (step.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(step.delayMs));
        if (!step.reply.empty()) send(step.reply);
      }
    });
  }

  // Waits for the script to end: the request each step read.
  const std::vector<Bytes>& requests() {
    if (script_.joinable()) script_.join();
    return requests_;
  }

 private:
  static constexpr int kStepWaitMs = 3000;
  int master_ = -1;
  std::string slavePath_;
  std::thread script_;
  std::vector<Bytes> requests_;
};

// A fresh host folder per test; ports mapped to pseudo-terminals or paths.
class PtyPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string home = "/tmp/acpanel-test-XXXXXX";
    ASSERT_NE(::mkdtemp(home.data()), nullptr);
    home_ = home;
    ::setenv("VELMORA_HOME", home.c_str(), 1);
  }

  void TearDown() override {
    for (const auto& [port, path] : paths_) {
      std::string text = portText(port);
      closecomm(text.data());
    }
    peers_.clear();
    if (!home_.empty()) std::filesystem::remove_all(home_);
  }

  // COM<port> becomes a new pseudo-terminal; its master side.
  PtyPeer& mapPeer(int port) {
    auto peer = std::make_unique<PtyPeer>();
    mapPath(port, peer->slavePath());
    PtyPeer& ref = *peer;
    peers_[port] = std::move(peer);
    return ref;
  }

  // COM<port> becomes `path`.
  void mapPath(int port, const std::string& path) {
    paths_[port] = path;
    std::ofstream ini(home_ / "ports.ini", std::ios::trunc);
    ini << "[Ports]\n";
    for (const auto& [p, devicePath] : paths_) ini << "COM" << p << "=" << devicePath << "\n";
  }

  int open(int port) {
    std::string text = portText(port);
    return com_set(text.data());
  }

  // A mapped and opened pseudo-terminal port.
  PtyPeer& openPeer(int port) {
    PtyPeer& peer = mapPeer(port);
    EXPECT_EQ(open(port), ACP_OPENED);
    return peer;
  }

  std::filesystem::path home_;

 private:
  std::map<int, std::string> paths_;
  std::map<int, std::unique_ptr<PtyPeer>> peers_;
};

}  // namespace acpanel_test
