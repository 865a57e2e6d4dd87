/*
 * Reads every record of a clock and hands each one to a Sink. The Sink appends a line to an
 * optional file, then passes the record to the callback or posts it as an event. readAllToFile
 * tries the record stream first when versionOrder is 3. When the stream is unsupported, or the
 * order is not 3, readByPasses repeats batch or single-record passes until a pass brings no
 * records, failures reach the limit, or the operator stops. Stream records and pass records use
 * different line layouts.
 */
#include "pellowif/record_file.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "pellowif/capabilities.h"
#include "pellowif/card_field.h"
#include "pellowif/clock_model.h"
#include "pellowif/code_pages.h"
#include "pellowif/exchange.h"
#include "pellowif/hex.h"
#include "pellowif/hooks.h"
#include "pellowif/line_io.h"
#include "pellowif/out_text.h"
#include "pellowif/record_layouts.h"
#include "pellowif/record_stream.h"
#include "pellowif/record_texts.h"
#include "pellowif/single_records.h"
#include "pellowif/slot_table.h"
#include "pellowif/wire.h"

namespace pellowif::record_file {

namespace {

// A failing pass is tried again; the fourth failure ends the read.
constexpr int kMostFailedPasses = 4;

struct FileCloser {
  // unique_ptr runs the deleter only for a non-null pointer, so an unnamed file is never passed to
  // fclose.
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string format(const char* pattern, auto... values) {
  // Lines longer than 255 characters are cut by snprintf.
  char text[256];
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

// Hands one record on: file line, then callback or event 7.
class Sink {
 public:
  Sink(PortSlot& slot, std::FILE* file, PW_FILE_CALLBACK callback) : slot_(slot), file_(file), callback_(callback) {}

  bool put(const ClockRecord& record, const std::string& line) {
    // Each line is written and flushed before delivery, so every record delivered is already in
    // the file. A write failure returns false before the record is delivered or counted.
    if (file_ != nullptr && (std::fputs((line + "\r\n").c_str(), file_) < 0 || std::fflush(file_) != 0)) return false;
    if (callback_ != nullptr) {
      callback_(record.index, record.total, &record, 0);
    } else {
      hooks::post(slot_, PW_EVENT_RECORD, reinterpret_cast<std::intptr_t>(&record));
    }
    ++count_;
    return true;
  }
  int count() const { return count_; }

 private:
  PortSlot& slot_;
  std::FILE* file_;
  PW_FILE_CALLBACK callback_;
  int count_ = 0;
};

// True when the operator closed the progress display and confirmed.
bool stopAsked(const record_texts::Texts& texts, int position, const std::string& text) {
  // Confirmation is asked only once progressStep reports the display closed; the answer decides.
  if (!hooks::progressStep(position, text)) return false;
  return hooks::message(PW_MESSAGE_CONFIRM, texts.confirmCaption, texts.stopQuestion);
}

ClockRecord fromBatch(const BatchRecord& batch) {
  ClockRecord record{};
  copyField(record.card, batch.card);
  copyField(record.dateTime, batch.dateTime);
  record.state = batch.state;
  // The batch fields move up one place: extra goes to extra1, number1 to extra2 and number2 to
  // extra3.
  record.extra1 = batch.extra;
  record.extra2 = batch.number1;
  record.extra3 = batch.number2;
  record.specialCode = batch.specialCode;
  return record;
}

ClockRecord fromSingle(const single_records::Record& single) {
  ClockRecord record{};
  copyField(record.card, single.card);
  copyField(record.dateTime, single.dateTime);
  record.state = single.state;
  return record;
}

// The records of one pass and their state characters (0: none given).
struct Pass {
  bool ok = false;
  std::vector<std::pair<ClockRecord, char>> records;
};

Pass batchPass(PortSlot& slot) {
  Pass pass;
  const auto frame = line_io::blockQuery(slot, "CA2");
  if (!frame) return pass;
  pass.ok = true;
  // Byte 0 of the frame is the record count, and record i starts at byte 1 + 16i. For example, n =
  // 3 uses bytes 1..48. A count of 0 or above 16 gives a good pass with no records, which ends the
  // read.
  const int n = (*frame)[0];
  if (n == 0 || n > 16) return pass;
  const card_field::Clock clock{slot.readerType, slot.model, slot.version};
  for (int i = 0; i < n; ++i) {
    BatchRecord batch{};
    record_layouts::fillBatchRecord(std::span<const std::uint8_t, 16>(frame->data() + 1 + i * 16, 16), clock, batch);
    // A flag of 0 means the record gave no state character, so the clock mark is used in its
    // place.
    pass.records.emplace_back(fromBatch(batch), static_cast<char>(batch.flag));
  }
  return pass;
}

Pass singlePass(PortSlot& slot, PassKind kind, bool again) {
  Pass pass;
  // A Single pass asks again in its retry form when the previous pass failed.
  const auto reply = kind == PassKind::Standard ? single_records::askStandard(slot) : single_records::ask(slot, again);
  if (!reply) return pass;
  pass.ok = true;
  const auto codec = single_records::codecOf(slot);
  const auto single = kind == PassKind::Standard ? single_records::parseStandard(*reply, codec)
                                                 : single_records::parseRecord(*reply, codec);
  // An "over" reply or a reply without a date adds no record, and that ends the read.
  if (!single.over && !single.dateTime.empty()) pass.records.emplace_back(fromSingle(single), static_cast<char>(single.flag));
  return pass;
}

int readByPasses(PortSlot& slot, Sink& sink, const record_texts::Texts& texts) {
  const int order = slot.versionOrder;
  const PassKind kind = passKindOf(order, slot.version);
  const auto totalText = capabilities::guardedQuery(slot, capabilities::kRecordTotal, "CI01");
  const auto total = totalText ? hex::parseDecimal(*totalText) : std::nullopt;
  // The announced total only fills record.total and the progress text; 0 when the query fails.
  const int announced = total ? static_cast<int>(*total) : 0;
  char mark = '0';
  // Only clocks of order 2 or above are asked for a mark; others keep '0'.
  if (order >= 2) {
    const auto markText = capabilities::guardedQuery(slot, capabilities::kClockMark, "CZ");
    if (markText) mark = (*markText)[0];
  }
  int failures = 0;
  bool afterFailure = false;
  for (;;) {
    const Pass pass = kind == PassKind::Batch ? batchPass(slot) : singlePass(slot, kind, afterFailure);
    afterFailure = !pass.ok;
    if (!pass.ok) {
      // Failures are counted over the whole read and are not reset by a good pass.
      if (++failures >= kMostFailedPasses) break;
      continue;
    }
    if (pass.records.empty()) break;
    for (auto [record, stateChar] : pass.records) {
      record.index = sink.count() + 1;
      record.total = announced;
      // A record that cannot be written ends the read with the count so far.
      if (!sink.put(record, passLine(record, slot.clockId, stateChar != 0 ? stateChar : mark))) return sink.count();
    }
    // After each pass, the progress shows the count, and the operator may stop the read.
    if (stopAsked(texts, sink.count(), format(texts.saving, sink.count(), announced))) break;
  }
  return sink.count();
}

}  // namespace

PassKind passKindOf(int versionOrder, double version) {
  // For example, order 2 with version 1.28 gives Batch, with 1.26 gives Standard and with 1.2
  // gives Single; order 3 is always Batch.
  if (versionOrder == 3 || (versionOrder == 2 && version >= 1.28)) return PassKind::Batch;
  if (versionOrder == 2 && version >= 1.25) return PassKind::Standard;
  return PassKind::Single;
}

std::string streamLine(const ClockRecord& r, int clockId, int model) {
  const unsigned state = static_cast<unsigned>(r.state);
  // %14.14s pads or cuts the date to exactly 14 characters, and only the low byte of the clock id
  // is printed as two hex digits.
  std::string line = format("%s\t%14.14s\t%.2x\t", r.card, r.dateTime, static_cast<unsigned>(clockId) & 0xFF);
  if (card_field::numericLayoutModel(model)) {
    line += format("%1.1u\t%1.1u\t%1.1u\t%.3u\t%.5u\t%.5u", 0U, state, 0U, static_cast<unsigned>(r.extra3),
                   static_cast<unsigned>(r.extra2), static_cast<unsigned>(r.extra1));
  } else {
    // For example, state 0x95 gives bits 6–7 = 2, bits 0–2 = 5 and the door (bits 4–5) + 1 = 2.
    line += format("%1.1u\t%1.1u\t%1.1u", (state >> 6) & 3, state & 7, ((state >> 4) & 3) + 1);
  }
  return line;
}

std::string passLine(const ClockRecord& r, int clockId, char stateChar) {
  const unsigned state = static_cast<unsigned>(r.state);
  const char flag[2] = {stateChar, '\0'};
  // Unlike streamLine, bits 4–5 are printed without adding one; for example, state 0x25 gives 5
  // and 2.
  std::string line = format("%s\t%14.14s\t%.2x\t%1.1s\t%1.1u\t%d", r.card, r.dateTime,
                            static_cast<unsigned>(clockId) & 0xFF, flag, state & 15, static_cast<int>((state >> 4) & 3));
  // The three extra columns are written only when extra3 is nonzero.
  if (r.extra3 != 0) {
    line += format("\t%.3u\t%.5u\t%.5u", static_cast<unsigned>(r.extra1), static_cast<unsigned>(r.extra2),
                   static_cast<unsigned>(r.extra3));
  }
  return line;
}

int readAllToFile(PortSlot& slot, const std::string& fileName, bool showProgress, PW_FILE_CALLBACK callback) {
  File file;
  if (!fileName.empty()) {
    // The file is opened for appending. With an empty name there is no file, and records go only
    // to the callback or the event.
    file.reset(std::fopen(fileName.c_str(), "ab"));
    if (file == nullptr) return PW_FILE_NOT_WRITABLE;
  }
  const auto& texts = record_texts::forCodePage(code_pages::systemCodePage());
  Sink sink(slot, file.get(), callback);
  if (showProgress) hooks::progressOpen(texts.informationCaption, "", 0);
  // clock_model::get is called with the slot before its versionOrder is read to choose the route.
  clock_model::get(slot);
  int result = PW_STREAM_UNSUPPORTED;
  if (slot.versionOrder == 3) {
    bool stopped = false;
    // The wait is shown in whole seconds, rounded up; for example, 15000 ms shows 15 and 40 ms
    // shows 1.
    const auto start = [&](int ms) { hooks::progressStep(0, format(texts.firstBatch, (ms + 999) / 1000)); };
    const auto deliver = [&](const ClockRecord& record) {
      if (!sink.put(record, streamLine(record, slot.clockId, slot.model))) return false;
      stopped = stopAsked(texts, record.index, format(texts.saving, record.index, record.total));
      // Returning false ends the stream, either on a write failure or when the operator stops.
      return !stopped;
    };
    result = record_stream::readAll(slot, deliver, start);
    // After a stop or a stream failure, the result is the number delivered if any were; otherwise
    // it is the failure code.
    if (stopped || (result < 0 && result != PW_STREAM_UNSUPPORTED)) result = sink.count() > 0 ? sink.count() : result;
  }
  if (result == PW_STREAM_UNSUPPORTED) result = readByPasses(slot, sink, texts);
  // progressClose is called even when showProgress was false.
  hooks::progressClose();
  return result;
}

}  // namespace pellowif::record_file
