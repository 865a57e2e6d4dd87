// The clock library loaded for one test process in a fresh host folder,
// with simulated clocks: a serial line on COM1 (COM2 maps to a device that
// does not exist) and, when a test asks, networked clocks on 127.0.4.N
// (each test its own N: they all listen on the clocks' usual port).
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "clock_helpers.h"
#include "loaded_library.h"
#include "pellowif/pellowif.h"
#include "sim/clock/attendance_record.h"
#include "sim/clock/clock_device.h"
#include "sim/clock/pty_line.h"
#include "sim/clock/tcp_endpoint.h"

// The export `name` of the loaded library, typed by its prototype.
#define PW(name) exported<decltype(::name)>(#name)

namespace pellowif_e2e {

using velsim::Bytes;
using velsim::clocks::ClockDevice;
using velsim::clocks::testing::bytes_of;
using velsim::clocks::testing::command;
using velsim::clocks::testing::text_of;
using namespace std::chrono_literals;

// How often `part` occurs in `whole`.
inline std::size_t occurrences(const Bytes& whole, const Bytes& part) {
  std::size_t n = 0;
  for (auto it = whole.begin(); (it = std::search(it, whole.end(), part.begin(), part.end())) != whole.end(); ++it) ++n;
  return n;
}

inline bool contains(const Bytes& whole, const Bytes& part) { return occurrences(whole, part) > 0; }

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Open descriptors of this process that refer to the device.
inline int openDescriptorsOf(const std::string& device) {
  int count = 0;
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    while (dirent* e = ::readdir(dir)) {
      char target[512];
      const std::string link = std::string("/proc/self/fd/") + e->d_name;
      const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
      if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == device) ++count;
    }
    ::closedir(dir);
  }
  return count;
}

// A field of a packed record as a value: assertions take their operands by
// reference, which a packed field cannot be bound to.
template <typename T>
T unpacked(T field) {
  return field;
}

// Timing one call.
template <typename Call>
auto timed(Call call, std::chrono::milliseconds& took) {
  const auto start = std::chrono::steady_clock::now();
  auto result = call();
  took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  return result;
}

class ClockSimFixture : public ::testing::Test {
 protected:
  // A clock of `model` with the reader type and version its clocks usually
  // have (or the reader type given), holding `records` generated records.
  static std::shared_ptr<ClockDevice> clock(unsigned model, unsigned id, std::size_t records = 0,
                                            int readerType = -1) {
    auto made = velsim::clocks::usual_model(model);
    if (readerType >= 0) made.reader_type = readerType;
    auto c = std::make_shared<ClockDevice>(id, made);
    c->store(velsim::clocks::generate_records(records, made));
    return c;
  }

  // Starts a line of these clocks on COM1 and loads the library.
  void start(std::vector<std::shared_ptr<ClockDevice>> clocks) {
    line_ = std::make_unique<velsim::clocks::PtyLine>(std::move(clocks));
    simulatorDescriptors_ = openDescriptorsOf(line_->path());
    lib_.emplace("libpellowif.so", [&](const std::string& home) {
      writeText(home + "ports.ini", "[Ports]\nCOM1=" + line_->path() + "\nCOM2=/nonexistent/com2\n");
    });
  }

  // A networked clock on 127.0.4.host, on the clocks' usual port.
  velsim::clocks::TcpEndpoint& lan(int host, std::shared_ptr<ClockDevice> c) {
    endpoints_.push_back(std::make_unique<velsim::clocks::TcpEndpoint>(address(host), std::move(c)));
    return *endpoints_.back();
  }
  static std::string address(int host) { return "127.0.4." + std::to_string(host); }

  template <typename Fn>
  Fn* exported(const char* name) {
    return lib_->get<Fn>(name);
  }

  std::string home() const { return lib_->home(); }
  velsim::clocks::PtyLine& line() { return *line_; }
  ClockDevice& clockOnLine(unsigned id) { return line_->clock(id); }

  // Every byte the serial line received so far.
  Bytes sent() { return line_->received().bytes(); }
  // The bytes the line received after the first `mark`, once `ready` holds
  // for them (the line logs a write a moment after the call returned) or
  // 2 s passed.
  Bytes sentAfter(std::size_t mark, const std::function<bool(const Bytes&)>& ready = {}) {
    if (ready) {
      line_->received().wait_until(
          [&](velsim::ByteView all) {
            return all.size() >= mark && ready(Bytes(all.begin() + static_cast<std::ptrdiff_t>(mark), all.end()));
          },
          2s);
    }
    const Bytes all = sent();
    return Bytes(all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end());
  }
  // The read mark of clock `id` once it reached `expected` (the clock takes
  // the host's last bytes a moment after the call returned), or after 2 s.
  std::size_t readMarkSettling(unsigned id, std::size_t expected) {
    for (int i = 0; i < 200; ++i) {
      const std::size_t mark = line_->clock(id).snapshot().records.read_mark;
      if (mark == expected) return mark;
      std::this_thread::sleep_for(10ms);
    }
    return line_->clock(id).snapshot().records.read_mark;
  }
  // No byte more reaches the line within `quiet`.
  bool lineStaysQuiet(std::size_t mark, std::chrono::milliseconds quiet = 300ms) {
    return !line_->received().wait_for_size(mark + 1, quiet);
  }

  // Descriptors the library holds open on COM1's device.
  int portDescriptors() { return openDescriptorsOf(line_->path()) - simulatorDescriptors_; }

  // Opens COM1 and calls clock `id`: the handle.
  int connect(int id) { return PW(ConnectClock)(1, 9600, id); }

 private:
  std::unique_ptr<velsim::clocks::PtyLine> line_;
  std::vector<std::unique_ptr<velsim::clocks::TcpEndpoint>> endpoints_;
  std::optional<LoadedLibrary> lib_;
  int simulatorDescriptors_ = 0;  // the line keeps its own end of the device open
};

}  // namespace pellowif_e2e
