/*
 * Holds the argument checks and result mapping behind the exported calls. Each call rejects a null
 * line, a missing required pointer or an out-of-range size before anything is sent. It then runs
 * an exchange from exchanges.h, or a receive on the line, and reports 1 or 0. A transport failure
 * returns 0 and leaves every out-parameter untouched.
 */
#include "zxnet/calls.h"

#include <algorithm>
#include <span>

#include "zxnet/exchanges.h"

namespace velmora::zxnet {

namespace {

// Zero and negative sizes are rejected before the cast, so they cannot wrap to huge unsigned
// sizes. The block count must not exceed kPlainCommandIndex, which keeps every block index below
// the index that plain commands use. For example, total 1000 with block size 256 gives 4 blocks,
// indices 0 to 3. A total of 0 gives 0 blocks and passes.
bool blockFits(std::uint32_t total, std::int32_t blockSize, std::uint32_t largest) {
  if (blockSize <= 0 || static_cast<std::uint32_t>(blockSize) > largest) return false;
  return blockCount(total, static_cast<std::uint32_t>(blockSize)) <= kPlainCommandIndex;
}

// A refusal still returns 1, with *status set to 0 and the terminal's code in *value.
std::int32_t report(const Outcome& outcome, std::uint16_t* status, std::uint32_t* value) {
  if (!outcome.ok) return 0;
  *status = outcome.accepted ? 1 : 0;
  if (value != nullptr) *value = outcome.value;
  return 1;
}

}  // namespace

bool readBlockFits(std::uint32_t total, std::int32_t blockSize) { return blockFits(total, blockSize, kMaxReadBlock); }

bool writeBlockFits(std::uint32_t total, std::int32_t blockSize) {
  return blockFits(total, blockSize, kMaxWriteBlock);
}

std::int32_t callSendCommand(PacketLine* line, const Command& command, std::uint16_t* status, std::uint32_t* value,
                             int waitMs) {
  // Only status is required; value may be null.
  if (line == nullptr || status == nullptr) return 0;
  return report(exchangeCommand(*line, command, waitMs), status, value);
}

std::int32_t callReadData(PacketLine* line, std::uint8_t* buf, const AreaCall& call, int waitMs) {
  if (line == nullptr || buf == nullptr || call.status == nullptr || !readBlockFits(call.total, call.blockSize)) {
    return 0;
  }
  // blockFits has already ruled out sizes of zero or less, so the cast keeps the value.
  const auto blockSize = static_cast<std::uint32_t>(call.blockSize);
  // buf must hold call.total bytes, because the span is built from that count alone.
  return report(readArea(*line, std::span(buf, call.total), call.command, blockSize, waitMs), call.status,
                call.value);
}

std::int32_t callWriteData(PacketLine* line, const std::uint8_t* buf, const AreaCall& call, int waitMs) {
  if (line == nullptr || buf == nullptr || call.status == nullptr || !writeBlockFits(call.total, call.blockSize)) {
    return 0;
  }
  const auto blockSize = static_cast<std::uint32_t>(call.blockSize);
  return report(writeArea(*line, std::span(buf, call.total), call.command, blockSize, waitMs), call.status,
                call.value);
}

std::int32_t callReadOnline(PacketLine* line, std::uint8_t* buf, std::uint32_t length, std::uint16_t* status,
                            std::uint32_t* value, int waitMs) {
  // A length of 0 is allowed here and waits only for a reply header.
  if (line == nullptr || buf == nullptr || status == nullptr || length > kMaxReadBlock) return 0;
  auto reply = line->receive(std::span(buf, length), waitMs);
  if (!reply) return 0;
  return report(Outcome{true, reply->accepted, reply->value}, status, value);
}

std::int32_t callReadPushed(PacketLine* line, std::uint8_t machine, std::uint8_t* buf, std::uint32_t length,
                            std::uint16_t* status, std::uint32_t* value, int waitMs) {
  if (line == nullptr || buf == nullptr || length == 0 || length > kMaxReadBlock) return 0;
  auto pushed = line->receivePushed(machine, waitMs);
  if (!pushed) return 0;
  // A buffer shorter than the record gets only its first length bytes; a longer one has the bytes
  // after the record zeroed.
  const std::size_t copied = std::min<std::size_t>(length, kPushedRecordSize);
  std::copy_n(pushed->record.begin(), copied, buf);
  std::fill(buf + copied, buf + length, std::uint8_t{0});
  // Here *status is set to the pushed mark rather than the 1 or 0 that report writes, and status
  // may be null.
  if (status != nullptr) *status = kPushedAck;
  if (value != nullptr) *value = pushed->value;
  return 1;
}

// The result is 1 only when every wake-up packet was sent in full.
std::int32_t callWakeUp(PacketLine* line) { return line != nullptr && wakeUp(*line) ? 1 : 0; }

}  // namespace velmora::zxnet
