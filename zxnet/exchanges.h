// Exchanges over a packet line: a command with its retries, and data areas
// moved in acknowledged blocks.
#pragma once

#include <cstdint>
#include <span>

#include "zxnet/packets.h"

namespace velmora::zxnet {

inline constexpr int kCommandAttempts = 3;
inline constexpr int kWriteBlockAttempts = 3;
inline constexpr int kReadBlockAttempts = 1;
inline constexpr int kWakeUpRepeats = 30;

// How an exchange ended. `ok` false: a transport failure. `ok` true: the
// terminal answered; `accepted` false is its refusal, with its code in `value`.
struct Outcome {
  bool ok = false;
  bool accepted = false;
  std::uint32_t value = 0;
};

// A plain command, sent again after each failed receive, up to three times;
// a failed send ends it at once.
Outcome exchangeCommand(PacketLine& line, const Command& command, int waitMs);

// A data area of area.size() bytes in blocks of `blockSize` (1 to the
// direction's maximum; the caller checks), block index 0, 1, 2, ...; no
// empty last block. A refused block ends the transfer with the refusal; a
// complete transfer answers the last reply's value (0 for no block). Block
// reads get one attempt, block writes three.
Outcome readArea(PacketLine& line, std::span<std::uint8_t> area, const Command& command, std::uint32_t blockSize,
                 int waitMs);
Outcome writeArea(PacketLine& line, std::span<const std::uint8_t> area, const Command& command,
                  std::uint32_t blockSize, int waitMs);

// The number of blocks an area takes; areas above kPlainCommandIndex blocks
// cannot be numbered.
std::uint64_t blockCount(std::uint64_t total, std::uint32_t blockSize);

// The wake-up packet, `kWakeUpRepeats` times; false at the first short send.
bool wakeUp(PacketLine& line);

}  // namespace velmora::zxnet
