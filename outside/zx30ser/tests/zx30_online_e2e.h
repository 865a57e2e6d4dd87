// On-line reporting against simulated ZX30P terminals, for both stand-ins:
// punches made while commands go back and forth come out of the on-line
// read in order, every command gets its own reply, and nothing is pushed
// once reporting has ended.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "sim/fingerprint/fingerprint_test_home.h"

namespace zx30_test {

inline constexpr std::uint8_t kOnlineStart = 0xA9;
inline constexpr std::uint8_t kOnlineEnd = 0xAA;
inline constexpr std::uint8_t kReadCounter = 0xB4;
inline constexpr std::uint32_t kAllGeneralCount = 8;
inline constexpr std::uint32_t kTimeOutMs = 1000;

// One stand-in's calls, as the control makes them.
struct Transport {
  std::function<std::int32_t(std::uint8_t machine, std::uint8_t code, std::uint32_t param, std::uint16_t* status,
                             std::uint32_t* value)>
      command;
  // One record of `machine` within `timeoutMs`: its 20 bytes, empty on failure.
  std::function<std::vector<std::uint8_t>(std::uint8_t machine, std::uint32_t timeoutMs)> online;
};

inline std::uint32_t enrolmentOf(const std::vector<std::uint8_t>& record) {
  return record[8] | record[9] << 8 | record[10] << 16 | static_cast<std::uint32_t>(record[11]) << 24;
}

// Terminals `terminals[i]` have machine numbers i + 1; each gets `punches`
// punches numbered 100 x machine + k, a counter read after each round.
inline void punchesComeOutInOrderBesideReplies(
    const Transport& t, const std::vector<std::shared_ptr<velsim::fingerprint::Zx30pDevice>>& terminals,
    int punches) {
  std::uint16_t status = 9;
  std::uint32_t value = 0;
  for (const auto& terminal : terminals) {
    ASSERT_EQ(t.command(terminal->machine(), kOnlineStart, 0, &status, &value), 1);
    ASSERT_EQ(status, 1);
  }
  for (int k = 0; k < punches; ++k) {
    for (const auto& terminal : terminals) terminal->punch(100u * terminal->machine() + k);
    for (const auto& terminal : terminals) {
      ASSERT_EQ(t.command(terminal->machine(), kReadCounter, kAllGeneralCount, &status, &value), 1);
      EXPECT_EQ(status, 1);
      EXPECT_EQ(value, static_cast<std::uint32_t>(k + 1)) << "a counter read gets its own reply";
    }
  }
  for (const auto& terminal : terminals) {
    for (int k = 0; k < punches; ++k) {
      const auto record = t.online(terminal->machine(), kTimeOutMs);
      ASSERT_EQ(record.size(), 20u) << "machine " << int(terminal->machine()) << " punch " << k;
      EXPECT_EQ(enrolmentOf(record), 100u * terminal->machine() + k);
    }
  }
  for (const auto& terminal : terminals) {
    ASSERT_EQ(t.command(terminal->machine(), kOnlineEnd, 0, &status, &value), 1);
    terminal->punch(999);
  }
  for (const auto& terminal : terminals) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(t.online(terminal->machine(), 50).empty()) << "nothing pushed after the end";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
  }
}

}  // namespace zx30_test
