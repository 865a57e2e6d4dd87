#include "termlink/records/new_type_download.h"

#include <cstdio>
#include <span>

#include "platform/clock.h"
#include "termlink/errors.h"
#include "termlink/exchange.h"
#include "termlink/frames.h"
#include "termlink/library_state.h"
#include "termlink/records/download_save.h"
#include "termlink/records/progress_display.h"
#include "termlink/records/punch.h"
#include "termlink/records/record_line.h"
#include "termlink/records/record_texts.h"

namespace termlink::records {

namespace {

constexpr std::uint8_t kDownloadCommand = 131;
constexpr std::size_t kCountFrameSize = 14;
constexpr std::size_t kRecordFrameSize = 22;
constexpr std::size_t kEndFrameSize = 12;
constexpr std::size_t kDataAt = 9;            // count, record and check value
constexpr std::size_t kWidthCodeAt = 7;       // end frame
constexpr std::size_t kChecksumAt = 21;       // record frame
constexpr int kPauseMs = 20;
constexpr std::size_t kReserveLimit = 1 << 16;  // records; the count comes from the terminal
// A terminal that sends the same frame again and again, never the next one,
// fails the download as a missing frame would.
constexpr int kRepetitionsInARow = 3;

std::uint32_t bigEndian(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (auto b : bytes) value = value << 8 | b;
  return value;
}

std::string completed(std::uint32_t taken, std::uint32_t count) {
  char text[96];
  std::snprintf(text, sizeof text, texts::kDownloadedOf, static_cast<int>(taken), static_cast<int>(count));
  return text;
}

std::string caption(const Endpoint& endpoint) {
  return texts::kCaptionMachine + (endpoint.lan ? endpoint.ip : std::to_string(endpoint.machine));
}

// No records: the terminal still ends with its end frame.
void endWithoutRecords(Link* link, const Bytes& countFrame) {
  lib().lastError = kErrNoRecords;
  velmora::platform::sleepMs(kPauseMs);
  acknowledge(link, frameSequence(countFrame));
  if (auto end = readReply(link, kEndFrameSize)) acknowledge(link, frameSequence(*end));
}

// Everything after the accepted start command; the count when saved.
std::optional<std::uint32_t> receiveAndSave(Link* link, const Endpoint& endpoint) {
  lib().lastError = kNoError;
  const auto countFrame = readReply(link, kCountFrameSize);
  if (!countFrame) {
    lib().lastError = kErrReceiveTimeout;
    return std::nullopt;
  }
  const std::uint32_t count = bigEndian(std::span(*countFrame).subspan(kDataAt, 4));
  if (count == 0) {
    endWithoutRecords(link, *countFrame);
    return std::nullopt;
  }
  velmora::platform::sleepMs(kPauseMs);
  acknowledge(link, frameSequence(*countFrame));
  ProgressDisplay progress(caption(endpoint), texts::kDownloading, count);

  Bytes raw;
  raw.reserve(std::min<std::size_t>(count, kReserveLimit) * kNewTypeRecordSize);
  std::uint32_t total = 0;
  std::optional<std::uint8_t> previous;
  int repetitions = 0;
  for (std::uint32_t taken = 0; taken < count;) {
    const auto frame = readReply(link, kRecordFrameSize);
    if (!frame) {
      lib().lastError = kErrReceiveTimeout;
      return std::nullopt;
    }
    const std::uint8_t sequence = frameSequence(*frame);
    if (previous == sequence) {  // the terminal sent it again
      if (++repetitions > kRepetitionsInARow) {
        lib().lastError = kErrReceiveTimeout;
        return std::nullopt;
      }
      continue;
    }
    repetitions = 0;
    previous = sequence;
    acknowledge(link, sequence);
    total += (*frame)[kChecksumAt];
    raw.insert(raw.end(), frame->begin() + kDataAt, frame->begin() + kDataAt + kNewTypeRecordSize);
    ++taken;
    progress.step(taken, completed(taken, count));
  }

  const auto end = readReply(link, kEndFrameSize);
  if (!end) {
    lib().lastError = kErrReceiveTimeout;
    return std::nullopt;
  }
  const std::uint32_t check = bigEndian(std::span(*end).subspan(kDataAt, 2));
  lib().cardWidthCode = (*end)[kWidthCodeAt];
  // The acknowledgement lets the terminal count the records as taken: they
  // are on disk first, or the terminal keeps them. Records that fail the
  // check are not taken either: unacknowledged, they come again with the
  // next download of new records.
  if (total < check) {
    lib().lastError = kErrCheckData;
    return std::nullopt;
  }
  const RecordPlace place = downloadPlace();
  const RawBackup kept = keepRawRecords(raw, place, lib().dcMode);
  if (!kept) {
    lib().lastError = kept.failure;
    return std::nullopt;
  }
  acknowledge(link, frameSequence(*end));
  if (int failed = saveNewTypeRecords(raw, kept, place, cardWidthOfCode(lib().cardWidthCode), lib().dcMode)) {
    lib().lastError = failed;
    return std::nullopt;
  }
  return count;
}

}  // namespace

NewTypeDownload downloadNewType(const Endpoint& endpoint, std::uint8_t selector) {
  reloadSettings();
  Link* link = currentLink();
  if (exchange(link, buildFrame(kDownloadCommand, selector, 0), Reply::Await, Then::KeepOpen) != 0) {
    closeLink(link);
    return {};
  }
  NewTypeDownload result{true, std::nullopt};
  try {
    result.saved = receiveAndSave(link, endpoint);
  } catch (...) {
    closeLink(link);
    throw;
  }
  hooks::progressClose();
  velmora::platform::sleepMs(kPauseMs);
  closeLink(link);
  return result;
}

}  // namespace termlink::records
