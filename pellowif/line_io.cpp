/*
 * Carries bytes over a slot's link and records the outcome in the slot. writeRaw paces writes to
 * one handle using lib().lastWrite. writeText frames text with the library's end character and
 * keeps the frame as the slot's last command. Reads use one deadline per call, mirror what arrived
 * into slot.received and report problems through setError. blockQuery combines writeText,
 * readBlock and an "OVER" acknowledgement, with retries.
 */
#include "pellowif/line_io.h"

#include "pellowif/block_frame.h"
#include "pellowif/errors.h"
#include "pellowif/library_state.h"
#include "pellowif/wire.h"
#include "platform/clock.h"

namespace pellowif::line_io {

namespace plat = velmora::platform;
using velmora::link::ReadStatus;

namespace {

// Waits only when the previous write went to this same handle and gaps are on: a write at 1000 ms
// with a 25 ms gap makes a call at 1010 ms sleep 15 ms. Checking now < due keeps the unsigned
// subtraction from wrapping.
void waitForGap(int handle, int gapMs) {
  const LastWrite& last = lib().lastWrite;
  if (!last.gapsOn || last.handle != handle) return;
  const std::uint64_t due = last.atMs + static_cast<std::uint64_t>(gapMs);
  const std::uint64_t now = plat::tickMs();
  if (now < due) plat::sleepMs(static_cast<int>(due - now));
}

// Notes what a read ended with other than data.
void noteReadEnd(PortSlot& slot, ReadStatus status) {
  if (status == ReadStatus::Closed) setError(slot, PW_ERR_SHORT);
  if (status == ReadStatus::Failed) setError(slot, PW_ERR_READ);
}

// A reply whose form tells the verify state switches both the library copy and the slot copy, so
// the next writeText frames to match.
void applyVerify(PortSlot& slot, const text_frame::ReplyScan& scan) {
  if (!scan.verify) return;
  lib().settings.cmdVerify = *scan.verify;
  slot.cmdVerify = *scan.verify;
}

std::size_t chunkFor(const PortSlot& slot) {
  return slot.isSerial() ? wire::kReceiveBufferSize : wire::kTcpReadChunk;
}

}  // namespace

bool writeRaw(PortSlot& slot, std::span<const std::uint8_t> bytes) {
  if (!slot.isOpen()) return false;
  const int handle = slot.handle();
  waitForGap(handle, wire::kWriteGapMs);
  lib().settings.lastError = 0;
  const bool ok = slot.link->write(bytes);
  // The write time is noted even when the write failed, so the next write to this handle still
  // keeps the gap.
  lib().lastWrite.handle = handle;
  lib().lastWrite.atMs = plat::tickMs();
  if (!ok) setError(slot, PW_ERR_READ);
  return ok;
}

bool writeRaw(PortSlot& slot, std::string_view bytes) {
  return writeRaw(slot, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool writeText(PortSlot& slot, std::string_view text) {
  const auto frame = text_frame::build(text, lib().settings.endChar, slot.cmdVerify);
  if (!frame) return false;
  slot.lastCommand.assign(frame->begin(), frame->end());
  return writeRaw(slot, *frame);
}

std::string readReply(PortSlot& slot, int timeoutMs, text_frame::ReplyMode mode) {
  slot.received.clear();
  if (!slot.isOpen()) return {};
  const plat::Deadline deadline(timeoutMs);
  std::vector<std::uint8_t> bytes;
  for (;;) {
    auto result = slot.link->read(chunkFor(slot), deadline);
    if (result.status == ReadStatus::Data) {
      if (bytes.size() + result.bytes.size() >= wire::kReceiveLimit) {
        // Longer than any reply: nothing of it is taken.
        slot.received.clear();
        setError(slot, PW_ERR_SHORT);
        return {};
      }
      bytes.insert(bytes.end(), result.bytes.begin(), result.bytes.end());
      slot.received.assign(bytes.begin(), bytes.end());
      // The whole accumulated buffer is scanned again after each chunk, and all chunks share one
      // deadline.
      const auto scan = text_frame::scan(bytes, lib().settings.endChar, mode);
      if (scan.complete) {
        applyVerify(slot, scan);
        if (scan.checkFailed) setError(slot, PW_ERR_SHORT);
        return scan.text;
      }
      continue;
    }
    if (result.status != ReadStatus::TimedOut) {
      noteReadEnd(slot, result.status);
      return {};
    }
    break;
  }
  // At the time-out, the partial bytes may still yield text depending on the mode; the time-out
  // error is set even then.
  const auto scan = text_frame::atTimeout(bytes, mode);
  applyVerify(slot, scan);
  setError(slot, PW_ERR_TIMEOUT);
  return scan.text;
}

Bytes gather(PortSlot& slot, int ms, std::size_t limit) {
  Bytes bytes;
  if (!slot.isOpen()) return bytes;
  const plat::Deadline deadline(ms);
  // Each read asks only for the room left, so the result never exceeds limit; any status other
  // than data ends the loop without setting an error.
  while (bytes.size() < limit) {
    auto result = slot.link->read(limit - bytes.size(), deadline);
    if (result.status != ReadStatus::Data) break;
    bytes.insert(bytes.end(), result.bytes.begin(), result.bytes.end());
  }
  slot.received.assign(bytes.begin(), bytes.end());
  return bytes;
}

std::optional<Bytes> readExactly(PortSlot& slot, std::size_t count, int ms) {
  if (!slot.isOpen()) return std::nullopt;
  Bytes bytes;
  const plat::Deadline deadline(ms);
  while (bytes.size() < count) {
    auto result = slot.link->read(count - bytes.size(), deadline);
    if (result.status != ReadStatus::Data) {
      slot.received.assign(bytes.begin(), bytes.end());
      if (result.status == ReadStatus::TimedOut) {
        // Getting nothing at all is a time-out; getting some but not all of the bytes is a short
        // reply.
        setError(slot, bytes.empty() ? PW_ERR_TIMEOUT : PW_ERR_SHORT);
      } else {
        noteReadEnd(slot, result.status);
      }
      return std::nullopt;
    }
    bytes.insert(bytes.end(), result.bytes.begin(), result.bytes.end());
  }
  return bytes;
}

namespace {

std::optional<Bytes> readBlock(PortSlot& slot) {
  block_frame::Reader reader;
  // The first byte may take the port time-out; after it, bytes follow
  // each other within the gap limit.
  int waitMs = lib().settings.portTimeoutMs;
  for (;;) {
    const plat::Deadline deadline(waitMs);
    auto result = slot.link->read(block_frame::kRecordSize * 256 + 2, deadline);
    if (result.status != ReadStatus::Data) {
      if (result.status == ReadStatus::TimedOut) {
        setError(slot, PW_ERR_TIMEOUT);
      } else {
        noteReadEnd(slot, result.status);
      }
      return std::nullopt;
    }
    const auto status = reader.feed(result.bytes);
    if (status == block_frame::Status::Complete) return reader.frame();
    if (status == block_frame::Status::BadCheck) {
      setError(slot, PW_ERR_SHORT);
      return std::nullopt;
    }
    waitMs = wire::kBlockByteGapMs;
  }
}

}  // namespace

std::optional<Bytes> blockQuery(PortSlot& slot, std::string_view command) {
  // Clocks of version order above 2 need the longer block-command gap since the last write to this
  // handle.
  if (slot.versionOrder > 2) waitForGap(slot.handle(), wire::kBlockCommandGapMs);
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Input is purged before each attempt so that leftovers of a failed frame do not feed the next
    // reader; a failed write ends all attempts at once.
    purge(slot);
    if (!writeText(slot, command)) return std::nullopt;
    auto frame = readBlock(slot);
    if (frame) {
      slot.received.assign(frame->begin(), frame->end());
      // The result of the "OVER" acknowledgement is not checked, and the frame is returned either
      // way.
      writeRaw(slot, std::string_view("OVER"));
      return frame;
    }
  }
  return std::nullopt;
}

void purge(PortSlot& slot) {
  if (slot.isOpen()) slot.link->purgeInput();
}

}  // namespace pellowif::line_io
