#include "termlink/records/old_type_download.h"

#include <algorithm>
#include <optional>
#include <span>

#include "platform/clock.h"
#include "termlink/errors.h"
#include "termlink/frames.h"
#include "termlink/handshake.h"
#include "termlink/library_state.h"
#include "termlink/old_exchange.h"
#include "termlink/records/download_save.h"
#include "termlink/records/progress_display.h"
#include "termlink/records/punch.h"
#include "termlink/records/record_line.h"
#include "termlink/records/record_texts.h"
#include "termlink/wire_constants.h"

namespace termlink::records {

namespace {

constexpr std::size_t kAnswerCapacity = 1023;
constexpr std::size_t kCountCapacity = 16;
constexpr std::size_t kFrameCapacity = 1023;
constexpr int kFrameTries = 3;
constexpr std::size_t kBrokenFrameAbove = 5;  // bytes: a broken frame is asked for again
constexpr std::size_t kNumberAt = 1;
constexpr std::size_t kLengthAt = 3;
constexpr std::size_t kDataAt = 5;
constexpr std::size_t kEndMarkAt = 7;
constexpr std::uint8_t kEndMark[] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
constexpr int kCountAbove16Bits = 65536;
// A terminal that sends the same frame again and again, never the next one,
// fails the download as a missing frame would (as on new-type terminals).
constexpr int kRepetitionsInARow = 3;

int bigEndian16(const Bytes& frame, std::size_t at) { return frame[at] << 8 | frame[at + 1]; }

// The count of a count frame; nothing when none came or it is not one.
std::optional<int> announcedCount(const std::optional<Bytes>& frame) {
  if (!frame || frame->size() <= kDataAt + 2 || !validOldFrame(*frame)) return std::nullopt;
  switch ((*frame)[kLengthAt]) {
    case 2: return bigEndian16(*frame, kDataAt);
    case 3: return bigEndian16(*frame, kDataAt) + kCountAbove16Bits;
    default: return std::nullopt;
  }
}

bool isEndFrame(const Bytes& frame) {
  return frame.size() >= kEndMarkAt + sizeof kEndMark &&
         std::equal(std::begin(kEndMark), std::end(kEndMark), frame.begin() + kEndMarkAt);
}

// Up to three tries, each after 50 ms; a try that got a broken frame asks
// for it again. A try that then succeeds leaves no code behind.
std::optional<Bytes> readDataFrame(Link* link) {
  for (int attempt = 0; attempt < kFrameTries; ++attempt) {
    velmora::platform::sleepMs(kOldStepPauseMs);
    std::size_t held = 0;
    if (auto frame = readOldFrame(link, OldRead::Frame, kFrameCapacity, &held)) return frame;
    if (held > kBrokenFrameAbove) sendByte(link, wire::kNak);
  }
  lib().lastError = kErrReceiveTimeout;
  return std::nullopt;
}

std::optional<std::string> addressJh(const Endpoint& endpoint) {
  if (!endpoint.lan || lib().settings.IPNOTYPE != 1) return std::nullopt;
  return machineTextOfAddress(endpoint.ip);
}

std::string caption(const Endpoint& endpoint) {
  return endpoint.lan ? texts::kCaptionAddress + endpoint.ip : texts::kCaptionMachine + std::to_string(endpoint.machine);
}

// What the data frames delivered.
struct Received {
  Bytes data;
  long long count = 0;  // the sum of their length bytes
  std::uint16_t sum = 0;
  std::optional<int> check;  // from the end frame
};

// Data frames until the end frame, or until more data came than announced.
// Nothing, with the receive time-out code, when a frame does not come, is
// repeated more than three times in a row or carries no data.
std::optional<Received> receiveFrames(Link* link, long long expected, ProgressDisplay& progress) {
  Received got;
  std::optional<std::uint8_t> previous;
  int repetitions = 0;
  const auto fail = [] {
    lib().lastError = kErrReceiveTimeout;
    return std::nullopt;
  };
  while (got.count <= expected) {
    const auto frame = readDataFrame(link);
    if (!frame) return fail();
    if (isEndFrame(*frame)) {
      got.check = bigEndian16(*frame, kDataAt);
      break;
    }
    if ((*frame)[kLengthAt] == 0) return fail();
    const std::uint8_t number = (*frame)[kNumberAt];
    if (previous == number && ++repetitions > kRepetitionsInARow) return fail();
    sendByte(link, wire::kAck);
    if (previous != number) {
      repetitions = 0;
      got.data.insert(got.data.end(), frame->begin() + kDataAt, frame->end() - 1);
      got.count += (*frame)[kLengthAt];
      got.sum = static_cast<std::uint16_t>(got.sum + frame->back());
    }
    previous = number;
    progress.step(got.count);
  }
  return got;
}

OldTypeDownload converse(Link* link, const Endpoint& endpoint, std::size_t recordSize) {
  const auto& settings = lib().settings;
  wake(link, endpoint.wakeAddress(), wire::kProbeCommand);
  velmora::platform::sleepMs(kOldStepPauseMs);
  const auto answer = readOldFrame(link, OldRead::FrameOrSingle, kAnswerCapacity);
  if (!answer || answer->size() != 1 || answer->front() != wire::kAck) {
    lib().lastError = kErrNoWakeAnswer;
    return {};
  }
  sendByte(link, wire::kNak);
  velmora::platform::sleepMs(kOldStepPauseMs);
  const auto announced = announcedCount(readOldFrame(link, OldRead::FrameOrSingle, kCountCapacity));
  sendByte(link, wire::kAck);
  if (!announced) {
    lib().lastError = kErrReceiveTimeout;
    return {};
  }
  const int count = *announced;

  if (count == 0) {
    lib().lastError = kErrNoRecords;
    if (int failed = saveOldTypeRecords({}, recordSize, downloadPlace(), addressJh(endpoint))) {
      lib().lastError = failed;
      return {};
    }
    return {true, 0};
  }

  const long long expected = static_cast<long long>(count) * settings.CARDLEN;
  ProgressDisplay progress(caption(endpoint), texts::kDownloading, expected);
  const auto got = receiveFrames(link, expected, progress);
  if (!got) {
    sendByte(link, wire::kNak);
    return {};
  }
  if (got->data.empty()) {
    sendByte(link, wire::kNak);
    lib().lastError = kErrCheckData;
    return {};
  }
  bool saved = false;
  // Exactly the announced records, or the terminal is not told to clear.
  const bool asAnnounced = got->data.size() == static_cast<std::size_t>(count) * recordSize;
  if (got->check == got->sum && static_cast<long long>(got->data.size()) == got->count && asAnnounced) {
    progress.step(got->count, endpoint.lan ? texts::kSavingLan : texts::kSaving);
    const int failed = saveOldTypeRecords(got->data, recordSize, downloadPlace(), addressJh(endpoint));
    if (failed) lib().lastError = failed;
    saved = failed == 0;
  } else {
    lib().lastError = kErrCheckData;
  }
  sendByte(link, saved && settings.ISDELERECORD == 1 ? wire::kAck : wire::kNak);
  return {saved, saved ? count : -1};
}

}  // namespace

OldTypeDownload downloadOldType(const Endpoint& endpoint) {
  reloadSettings();
  lib().lastError = kNoError;
  const auto recordSize = oldTypeRecordSize(lib().settings.CARDLEN);
  if (!recordSize) {
    lib().lastError = kErrCheckData;
    return {};
  }
  return downloadOldTypeOn(openLink(endpoint), endpoint);
}

OldTypeDownload downloadOldTypeOn(Link* link, const Endpoint& endpoint) {
  if (link == nullptr) return {};
  const auto recordSize = oldTypeRecordSize(lib().settings.CARDLEN);
  if (!recordSize) {
    closeLink(link);
    lib().lastError = kErrCheckData;
    return {};
  }
  try {
    const auto result = converse(link, endpoint, *recordSize);
    closeLink(link);
    return result;
  } catch (...) {
    closeLink(link);
    throw;
  }
}

}  // namespace termlink::records
