// A pseudo-terminal for the tests: the slave is the "serial port" under test,
// the master stands for the device at the other end of the line.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::testing {

struct PseudoTerminal {
  int master = -1;
  std::string slave;

  PseudoTerminal() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master);
    ::unlockpt(master);
    slave = ::ptsname(master);
  }
  ~PseudoTerminal() { hangUp(); }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Closes the master: the line hangs up.
  void hangUp() {
    if (master >= 0) ::close(master);
    master = -1;
  }

  void send(const std::vector<std::uint8_t>& bytes) {
    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Reads until `n` bytes came or the line reports an error.
  std::vector<std::uint8_t> take(std::size_t n) {
    std::vector<std::uint8_t> got(n);
    std::size_t have = 0;
    while (have < n) {
      const ssize_t r = ::read(master, got.data() + have, n - have);
      if (r <= 0) break;
      have += static_cast<std::size_t>(r);
    }
    got.resize(have);
    return got;
  }
};

}  // namespace velmora::testing
