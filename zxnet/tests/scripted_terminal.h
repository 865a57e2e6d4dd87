// A scripted fingerprint terminal on a loopback TCP address, for the
// transport's tests: it takes connections on a port of its own, records the
// packets it receives and answers what each test scripts, on a thread of its
// own. Also the packets and replies of the wire, written out independently
// of the library under test.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace zxnet_test {

using Bytes = std::vector<std::uint8_t>;

inline void putLe(Bytes& out, std::uint64_t v, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// 55 AA machine command param(4) index(2) length(2) 00 00
inline Bytes commandPacket(std::uint8_t machine, std::uint8_t command, std::uint32_t param, std::uint16_t index,
                           std::uint16_t length) {
  Bytes p{0x55, 0xAA, machine, command};
  putLe(p, param, 4);
  putLe(p, index, 2);
  putLe(p, length, 2);
  putLe(p, 0, 2);
  return p;
}

// The command packet, 55 AA, the data and two trailing bytes.
inline Bytes dataPacket(std::uint8_t machine, std::uint8_t command, std::uint32_t param, std::uint16_t index,
                        const Bytes& data, Bytes trailing = {0, 0}) {
  Bytes p = commandPacket(machine, command, param, index, static_cast<std::uint16_t>(data.size()));
  p.push_back(0x55);
  p.push_back(0xAA);
  p.insert(p.end(), data.begin(), data.end());
  p.insert(p.end(), trailing.begin(), trailing.end());
  return p;
}

// AA 55 00 ack value(4) 00 00, then 55 AA and the data when there is data.
inline Bytes reply(std::uint8_t ack, std::uint32_t value, const Bytes& data = {}) {
  Bytes r{0xAA, 0x55, 0x00, ack};
  putLe(r, value, 4);
  putLe(r, 0, 2);
  if (!data.empty()) {
    r.push_back(0x55);
    r.push_back(0xAA);
    r.insert(r.end(), data.begin(), data.end());
  }
  return r;
}

inline Bytes pattern(std::size_t size, std::uint8_t seed) {
  Bytes b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 251);
  return b;
}

inline Bytes slice(const Bytes& b, std::size_t from, std::size_t size) {
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(from + size));
}

class ScriptedTerminal {
 public:
  // Bytes written after a pause.
  struct Chunk {
    Bytes bytes;
    int delayMs = 0;
  };
  // Reads a request of `requestLength` bytes (0: reads nothing), then writes
  // the chunks in turn; `hangUp` closes the connection afterwards.
  struct Step {
    std::size_t requestLength = 0;
    std::vector<Chunk> chunks;
    bool hangUp = false;
  };
  static Step answer(std::size_t length, Bytes r) { return {length, {{std::move(r), 0}}, false}; }
  static Step silent(std::size_t length) { return {length, {}, false}; }

  explicit ScriptedTerminal(const char* address) : address_(address) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    ::inet_pton(AF_INET, address, &sa.sin_addr);
    int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(listener_, 4) != 0) {
      ADD_FAILURE() << "cannot listen on " << address;
      return;
    }
    socklen_t len = sizeof sa;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&sa), &len);
    port_ = ntohs(sa.sin_port);
  }

  ~ScriptedTerminal() {
    if (thread_.joinable()) thread_.join();
    if (connection_ >= 0) ::close(connection_);
    if (listener_ >= 0) ::close(listener_);
  }

  const char* address() const { return address_.c_str(); }
  int port() const { return port_; }
  int accepted() const { return accepted_; }

  void script(std::vector<Step> steps) {
    if (thread_.joinable()) thread_.join();
    requests_.clear();
    thread_ = std::thread([this, steps = std::move(steps)] {
      for (const Step& step : steps) {
        if (step.requestLength > 0) requests_.push_back(read(step.requestLength, kStepWaitMs));
        for (const Chunk& chunk : step.chunks) {
          if (chunk.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(chunk.delayMs));
          write(chunk.bytes);
        }
        if (step.hangUp) hangUp();
      }
    });
  }

  // Waits for the script to end: the request each step read.
  const std::vector<Bytes>& requests() {
    if (thread_.joinable()) thread_.join();
    return requests_;
  }

  // Everything that arrives within `ms`: shows what was (not) sent.
  Bytes drain(int ms) {
    if (thread_.joinable()) thread_.join();
    return read(SIZE_MAX, ms);
  }

  // Writes now, from the test's thread.
  void write(const Bytes& bytes) {
    if (!acceptWithin(kStepWaitMs)) return;
    ::send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }

  void hangUp() {
    if (connection_ >= 0) ::close(connection_);
    connection_ = -1;
  }

 private:
  static constexpr int kStepWaitMs = 12000;

  bool acceptWithin(int ms) {
    if (connection_ >= 0) return true;
    pollfd p{listener_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection_ >= 0) ++accepted_;
    return connection_ >= 0;
  }

  Bytes read(std::size_t count, int ms) {
    Bytes bytes;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    auto left = [&] {
      return static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
    };
    while (bytes.size() < count && left() > 0) {
      if (!acceptWithin(left())) break;
      pollfd p{connection_, POLLIN, 0};
      if (::poll(&p, 1, left()) <= 0) continue;
      std::uint8_t chunk[4096];
      const std::size_t want = std::min(sizeof chunk, count - bytes.size());
      const ssize_t n = ::recv(connection_, chunk, want, 0);
      if (n <= 0) break;
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
  }

  std::string address_;
  int listener_ = -1;
  int connection_ = -1;
  int port_ = 0;
  int accepted_ = 0;
  std::thread thread_;
  std::vector<Bytes> requests_;
};

}  // namespace zxnet_test
