/*
 * Reads all records through the record stream. A "CA9" header exchange yields the record count,
 * which is acknowledged. A worker thread then reads blocks of frames and checks each block's
 * 16-bit sum. Each block passes through a Handover to the calling thread, which delivers the
 * records one by one. The worker acknowledges a block only after the caller reports that every
 * record was delivered, and sends a NAK otherwise. The caller waits a limited time for each block,
 * then stops and joins the worker before returning.
 */
#include "pellowif/record_stream.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "pellowif/capabilities.h"
#include "pellowif/errors.h"
#include "pellowif/library_state.h"
#include "pellowif/line_io.h"
#include "pellowif/ports.h"
#include "pellowif/record_layouts.h"
#include "pellowif/stream_frames.h"
#include "pellowif/wire.h"

namespace pellowif::record_stream {

namespace sf = stream_frames;

// Below a full block, 40 ms per record is estimated; for example, 10 records give 400 ms.
int estimatedMs(int count) { return count >= wire::kStreamBlockRecords ? 15000 : 40 * count; }

namespace {

// What the worker and the calling thread share.
class Handover {
 public:
  // Worker: a block read (or the code that ended the read); waits for the
  // caller's verdict: true when every record was delivered.
  bool offer(std::vector<ClockRecord> block) {
    std::unique_lock lock(mutex_);
    block_ = std::move(block);
    offered_ = true;
    verdict_.reset();
    changed_.notify_all();
    // Without stop, the worker stays here until the caller answers; a stop with no verdict counts
    // as false.
    changed_.wait(lock, [&] { return verdict_.has_value() || stop_; });
    return verdict_.value_or(false);
  }
  void fail(int code) {
    std::lock_guard lock(mutex_);
    error_ = code;
    // Setting offered_ lets take return with the code; the worker does not wait for an answer.
    offered_ = true;
    changed_.notify_all();
  }

  // Caller: the next block, the worker's code, or nothing after `ms`.
  struct Taken {
    bool arrived = false;
    int error = 0;
    std::vector<ClockRecord> block;
  };
  Taken take(int ms) {
    std::unique_lock lock(mutex_);
    Taken taken;
    // A timeout leaves arrived false, and the caller treats that as a missing block.
    if (!changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return offered_; })) return taken;
    offered_ = false;
    taken.arrived = true;
    taken.error = error_;
    taken.block = std::move(block_);
    return taken;
  }
  void answer(bool allDelivered) {
    std::lock_guard lock(mutex_);
    verdict_ = allDelivered;
    changed_.notify_all();
  }
  void stop() {
    std::lock_guard lock(mutex_);
    stop_ = true;
    changed_.notify_all();
  }
  bool stopped() {
    std::lock_guard lock(mutex_);
    return stop_;
  }
  int error() {
    std::lock_guard lock(mutex_);
    return error_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<ClockRecord> block_;
  bool offered_ = false;
  int error_ = 0;
  std::optional<bool> verdict_;
  bool stop_ = false;
};

struct Transfer {
  PortSlot& slot;
  int clockId;
  int idLength;
  int count;
  std::size_t frameCodes;
  card_field::Clock clock;
};

bool sendNak(const Transfer& t) {
  // Input is purged before the NAK so that stale codes are not read as the next frame.
  line_io::purge(t.slot);
  return line_io::writeRaw(t.slot, sf::nak(t.clockId, t.idLength));
}

// Reads one block of `n` records; the records or a failure code.
int readBlock(const Transfer& t, int n, int firstIndex, std::vector<ClockRecord>& block) {
  std::uint16_t sum = 0;
  for (int i = 0; i < n; ++i) {
    const auto codes = line_io::readExactly(t.slot, t.frameCodes, wire::kStreamFrameWaitMs);
    if (!codes) return PW_STREAM_NO_FRAME;
    const auto data = sf::decodeFrame(*codes);
    if (!data) return PW_STREAM_CODE_REJECTED;
    // The block sum is the running total of each frame's sum16, wrapping at 16 bits.
    sum = static_cast<std::uint16_t>(sum + sf::sum16(*data));
    ClockRecord record{};
    if (data->size() == record_layouts::kWideRecordSize) {
      record_layouts::fillWideRecord(std::span<const std::uint8_t, 32>(data->data(), 32), record);
    } else {
      record_layouts::fillStreamRecord(std::span<const std::uint8_t, 16>(data->data(), 16), t.clock, record);
    }
    record.total = t.count;
    // Indexes are 1-based and continue across blocks.
    record.index = firstIndex + i;
    block.push_back(record);
  }
  const auto sumCodes = line_io::readExactly(t.slot, sf::kBlockSumCodes, wire::kStreamFrameWaitMs);
  if (!sumCodes) return PW_STREAM_NO_BLOCK_SUM;
  const auto announced = sf::decodeBlockSum(*sumCodes);
  if (!announced) return PW_STREAM_CODE_REJECTED;
  if (*announced != sum) return PW_STREAM_BLOCK_SUM;
  return 0;
}

void work(const Transfer& t, Handover& handover) {
  int done = 0;
  // The stop flag is checked only between blocks.
  while (done < t.count && !handover.stopped()) {
    const int n = std::min(wire::kStreamBlockRecords, t.count - done);
    std::vector<ClockRecord> block;
    const int code = readBlock(t, n, done + 1, block);
    if (code != 0) {
      sendNak(t);
      handover.fail(code);
      return;
    }
    // Acknowledged only when every record of the block reached the caller.
    if (!handover.offer(std::move(block))) {
      // A rejected block is NAKed without a failure code, because the caller already chose its
      // result.
      sendNak(t);
      return;
    }
    if (!line_io::writeRaw(t.slot, sf::ack(t.clockId, t.idLength))) {
      handover.fail(PW_STREAM_BLOCK_ACK_FAILED);
      return;
    }
    done += n;
  }
}

// The header exchange: the record count, or a failure code.
int readHeader(PortSlot& slot, int clockId, int idLength) {
  int code = PW_STREAM_NO_HEADER;
  // Serial links add the command timeout to the port timeout.
  const int waitMs = lib().settings.portTimeoutMs + (slot.isSerial() ? wire::kCommandTimeoutMs : 0);
  for (int attempt = 0; attempt < wire::kStreamAttempts; ++attempt) {
    if (!line_io::writeText(slot, "CA9")) return PW_STREAM_WRITE_FAILED;
    const auto bytes = line_io::readExactly(slot, sf::headerSize(idLength), waitMs);
    // After a short read, the bytes that did arrive are parsed, so a partial reply can still show
    // NotSupported.
    const std::vector<std::uint8_t> partial(slot.received.begin(), slot.received.end());
    const auto header = sf::parseHeader(bytes ? *bytes : partial, idLength);
    switch (header.status) {
      case sf::HeaderStatus::Good:
        return header.count;
      case sf::HeaderStatus::NotSupported:
        setError(slot, PW_ERR_NSPT);
        return PW_STREAM_UNSUPPORTED;
      case sf::HeaderStatus::Short:
        code = PW_STREAM_NO_HEADER;
        // A short header is retried at once, without purge or NAK.
        continue;
      case sf::HeaderStatus::BadCheck:
        setError(slot, PW_ERR_SHORT);
        code = PW_STREAM_HEADER_CHECK;
        break;
      case sf::HeaderStatus::BadMarker:
        code = PW_STREAM_HEADER_MARKER;
        break;
    }
    // A bad check or marker purges the input and sends a NAK before the next attempt; a failed NAK
    // write ends the exchange with that code.
    line_io::purge(slot);
    if (!line_io::writeRaw(slot, sf::nak(clockId, idLength))) return code;
  }
  return code;
}

}  // namespace

int readAll(PortSlot& slot, const Deliver& deliver, const Start& start) {
  // Only a capability known to be false skips the stream; an unknown one is tried.
  if (slot.capabilities.isKnown(capabilities::kRecordStream) && !slot.capabilities.value(capabilities::kRecordStream)) {
    setError(slot, PW_ERR_NSPT);
    return PW_STREAM_UNSUPPORTED;
  }
  if (slot.isSerial()) ports::purgeBoth(slot);
  const int clockId = slot.clockId;
  const int idLength = lib().settings.idLength;
  const int count = readHeader(slot, clockId, idLength);
  // Only an unsupported reply is remembered as false; other failures leave the capability as it
  // was.
  if (count == PW_STREAM_UNSUPPORTED) slot.capabilities.learn(capabilities::kRecordStream, false);
  if (count < 0) return count;
  slot.capabilities.learn(capabilities::kRecordStream, true);
  // The header is acknowledged even when the count is 0.
  if (!line_io::writeRaw(slot, sf::ack(clockId, idLength))) return PW_STREAM_HEADER_ACK_FAILED;
  if (count == 0) return 0;
  if (start) start(estimatedMs(count));

  const Transfer transfer{slot, clockId, idLength, count,
                          static_cast<std::size_t>(lib().settings.recordFrameSize),
                          card_field::Clock{slot.readerType, slot.model, slot.version}};
  Handover handover;
  // The worker holds references to transfer and handover, so it is joined before either leaves
  // scope.
  std::thread worker([&] { work(transfer, handover); });
  int delivered = 0;
  int result = 0;
  while (delivered < count) {
    auto taken = handover.take(wire::kStreamBlockWaitMs);
    if (!taken.arrived) {
      result = PW_STREAM_NO_BLOCK;
      break;
    }
    if (taken.error != 0) {
      result = taken.error;
      break;
    }
    bool all = true;
    for (const ClockRecord& record : taken.block) {
      ++delivered;
      // A refused record, or one with a check error, is still counted in delivered and ends the
      // read after it.
      if (!deliver(record) || record.checkError != 0) {
        all = false;
        break;
      }
    }
    // The answer releases the worker to acknowledge or NAK the block.
    handover.answer(all);
    if (!all) {
      result = PW_STREAM_STOPPED;
      break;
    }
  }
  // stop wakes a worker waiting in offer, so join cannot hang on an unanswered block.
  handover.stop();
  worker.join();
  if (slot.isSerial()) ports::purgeBoth(slot);
  // A worker failure after the last block, such as a failed final acknowledgement, is picked up
  // here even though every record was delivered.
  if (result == 0) result = handover.error();
  if (result != 0) return result;
  return delivered == count ? delivered : PW_STREAM_COUNT_MISMATCH;
}

}  // namespace pellowif::record_stream
