#include "zxnet/exchanges.h"

#include <algorithm>
#include <thread>

namespace velmora::zxnet {

namespace {

Outcome answered(const Reply& reply) { return {true, reply.accepted, reply.value}; }

// Up to `attempts` rounds of `send()` and a receive of data.size() data
// bytes, with a yield after each send and after each failed receive; a
// failed send ends it at once.
template <typename Send>
Outcome attempt(PacketLine& line, Send send, std::span<std::uint8_t> data, int attempts, int waitMs) {
  for (int i = 0; i < attempts; ++i) {
    if (!send()) return {};
    std::this_thread::yield();
    if (auto reply = line.receive(data, waitMs)) return answered(*reply);
    std::this_thread::yield();
  }
  return {};
}

// Runs the blocks of an area through `block(index, offset, length)`, which
// answers the block's outcome.
template <typename Block>
Outcome eachBlock(std::uint64_t total, std::uint32_t blockSize, Block block) {
  Outcome last{true, true, 0};
  std::uint64_t offset = 0;
  for (std::uint16_t index = 0; offset < total; ++index) {
    const auto length = static_cast<std::uint32_t>(std::min<std::uint64_t>(blockSize, total - offset));
    last = block(index, offset, length);
    if (!last.ok || !last.accepted) return last;
    offset += length;
  }
  return last;
}

}  // namespace

std::uint64_t blockCount(std::uint64_t total, std::uint32_t blockSize) {
  return blockSize == 0 ? 0 : (total + blockSize - 1) / blockSize;
}

Outcome exchangeCommand(PacketLine& line, const Command& command, int waitMs) {
  return attempt(line, [&] { return line.sendCommand(command, kPlainCommandIndex, 0); }, {}, kCommandAttempts,
                 waitMs);
}

Outcome readArea(PacketLine& line, std::span<std::uint8_t> area, const Command& command, std::uint32_t blockSize,
                 int waitMs) {
  return eachBlock(area.size(), blockSize, [&](std::uint16_t index, std::uint64_t offset, std::uint32_t length) {
    const auto send = [&] { return line.sendCommand(command, index, static_cast<std::uint16_t>(length)); };
    return attempt(line, send, area.subspan(offset, length), kReadBlockAttempts, waitMs);
  });
}

Outcome writeArea(PacketLine& line, std::span<const std::uint8_t> area, const Command& command,
                  std::uint32_t blockSize, int waitMs) {
  return eachBlock(area.size(), blockSize, [&](std::uint16_t index, std::uint64_t offset, std::uint32_t length) {
    const auto send = [&] { return line.sendData(command, index, area.subspan(offset, length)); };
    return attempt(line, send, {}, kWriteBlockAttempts, waitMs);
  });
}

bool wakeUp(PacketLine& line) {
  for (int i = 0; i < kWakeUpRepeats; ++i) {
    if (!line.sendWakeUp()) return false;
  }
  return true;
}

}  // namespace velmora::zxnet
