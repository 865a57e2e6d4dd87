// Shared by the panel library's end-to-end tests: caller buffers that show
// what a call wrote (and whether it wrote past the end), the frames a panel
// line should see, and waits on what a simulated line received. The lines
// themselves come from sim/panel/panel_test_line.h.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "acpanel/acpanel.h"
#include "sim/panel/panel_test_line.h"

namespace acpanel_e2e {

using namespace std::chrono_literals;
using velsim::Bytes;
using velsim::panels::Generation;
using velsim::panels::kAlways;
using velsim::panels::PanelDevice;
using velsim::panels::PanelLine;
using velsim::panels::PanelLineOptions;
using velsim::panels::PanelState;
using velsim::panels::PanelTestLine;
using velsim::panels::PanelTestLines;

inline constexpr std::size_t kResultStart = 6;
inline constexpr std::size_t kBufferLength = 40;
inline constexpr char kUnwritten = '?';
inline constexpr char kGuard = '#';

// A caller buffer of `length` characters: the first six as given, the rest
// filled with '?' so that a call that leaves its result text alone shows,
// and one guard character after the end that a write past it would change.
class CallerBuffer {
 public:
  explicit CallerBuffer(std::string_view head, std::size_t length = kBufferLength)
      : length_(length), text_(length, kUnwritten) {
    text_.replace(0, std::min(head.size(), length), head.substr(0, length));
    text_.push_back(kGuard);
  }
  // "pppaaa" for a port and an address.
  CallerBuffer(int port, int address, std::size_t length = kBufferLength)
      : CallerBuffer(headOf(port, address), length) {}

  static std::string headOf(int port, int address) {
    char head[16];
    std::snprintf(head, sizeof head, "%03d%03d", port, address);
    return head;
  }

  char* data() { return text_.data(); }
  std::string head() const { return text_.substr(0, kResultStart); }
  // Characters 6 to the end.
  std::string result() const { return text_.substr(kResultStart, length_ - kResultStart); }
  bool guardIntact() const { return text_[length_] == kGuard; }

 private:
  std::size_t length_;
  std::string text_;
};

// A result text as the library leaves it in a 40-character buffer.
inline std::string padded(std::string_view text) {
  std::string out(text);
  out.resize(kBufferLength - kResultStart, ' ');
  return out;
}
inline const std::string kBlankResult = padded("");

// Preamble, address, command (or status), data, XOR of command and data:
// a request as the library sends it, or a reply as a panel sends it.
inline Bytes panelFrame(std::uint8_t address, std::uint8_t command, const Bytes& data = {}) {
  Bytes frame{0x81, 0x81, 0x81, address, command};
  std::uint8_t check = command;
  for (std::uint8_t b : data) {
    frame.push_back(b);
    check ^= b;
  }
  frame.push_back(check);
  return frame;
}

inline Bytes repeated(const Bytes& bytes, std::size_t times) {
  Bytes out;
  for (std::size_t i = 0; i < times; ++i) out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline std::shared_ptr<PanelDevice> panelAt(unsigned address, Generation generation = Generation::Newer) {
  return std::make_shared<PanelDevice>(generation, address);
}

// The simulated line logs what it received a moment after the library
// wrote it: the log once it holds `size` bytes (what it holds after `wait`
// otherwise).
inline Bytes receivedOnce(PanelLine& line, std::size_t size, std::chrono::milliseconds wait = 1000ms) {
  line.received().wait_for_size(size, wait);
  return line.received().bytes();
}

// True when nothing beyond the first `size` bytes reaches the line within `wait`.
inline bool lineStaysAt(PanelLine& line, std::size_t size, std::chrono::milliseconds wait = 60ms) {
  return !line.received().wait_for_size(size + 1, wait) && line.received().size() == size;
}

// Waits up to `wait` for `ready` (panel state that a later acknowledgement changes).
inline bool eventually(const std::function<bool()>& ready, std::chrono::milliseconds wait = 1000ms) {
  const auto end = std::chrono::steady_clock::now() + wait;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// com_set on a port, through a buffer with address "000".
inline int openPort(int port) {
  CallerBuffer buffer(port, 0);
  return com_set(buffer.data());
}

inline int closePort(int port) {
  CallerBuffer buffer(port, 0);
  return closecomm(buffer.data());
}

}  // namespace acpanel_e2e
