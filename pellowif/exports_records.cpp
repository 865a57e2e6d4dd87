// Exports that read stored records: counts, one at a time as text, sixteen
// at a time in block frames, ranges as hex text, and all of them through
// the record stream.
#include "pellowif/bulk_texts.h"
#include "pellowif/capabilities.h"
#include "pellowif/card_field.h"
#include "pellowif/exchange.h"
#include "pellowif/export.h"
#include "pellowif/hex.h"
#include "pellowif/hooks.h"
#include "pellowif/library_state.h"
#include "pellowif/line_io.h"
#include "pellowif/moments.h"
#include "pellowif/out_text.h"
#include "pellowif/record_file.h"
#include "pellowif/record_layouts.h"
#include "pellowif/record_stream.h"
#include "pellowif/single_records.h"
#include "pellowif/wire.h"

using namespace pellowif;

namespace {

// A count read as a decimal reply, guarded by its capability bit.
BOOL readCount(int handle, const char* command, int bit, bool needsPositive, int* n) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    std::optional<long long> value;
    // The query runs inside capabilities::guarded for the given bit, and the parsed count is
    // captured into value from inside it. With needsPositive, a count of 0 makes the check fail.
    const bool ok = capabilities::guarded(slot, bit, [&] {
      const auto reply = exchange::dataQuery(slot, command, wire::kCommandTimeoutMs);
      value = reply ? hex::parseDecimal(*reply) : std::nullopt;
      return value.has_value() && (!needsPositive || *value > 0);
    });
    // n is written whenever the reply parsed, even when a required positive count was 0 and the
    // call reports failure. When the lambda never ran or the reply did not parse, n is untouched.
    if (!value) return false;
    if (n != nullptr) *n = static_cast<int>(*value);
    return ok;
  });
}

int batchRead(int handle, BatchRecord* records, const char* command) {
  return onLine(handle, -1, [=](PortSlot& slot) {
    const auto frame = line_io::blockQuery(slot, command);
    if (!frame) return -1;
    // The frame's first byte is the record count, and 16-byte records follow it. For example, a
    // count of 2 fills records[0] from bytes 1..16 and records[1] from bytes 17..32.
    const int n = (*frame)[0];
    // A count of 0 or above 16 gives 0 records. A null records array still returns the count
    // without filling anything.
    if (n == 0 || n > 16) return 0;
    // The reader type, model and version are taken from the slot once and used for every record of
    // the frame.
    const card_field::Clock clock{slot.readerType, slot.model, slot.version};
    for (int i = 0; i < n && records != nullptr; ++i) {
      const auto* r = frame->data() + 1 + i * 16;
      record_layouts::fillBatchRecord(std::span<const std::uint8_t, 16>(r, 16), clock, records[i]);
    }
    return n;
  });
}

// One record of "CA"/"CB" into the caller's outputs; `moment` takes the
// date-time as days where the caller wants that form.
template <typename Put>
BOOL readOne(int handle, BOOL again, Put put) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    // again is passed on as a bool, so any nonzero BOOL asks for the same record again. Nothing
    // reaches the outputs when no reply came.
    const auto reply = single_records::ask(slot, again != 0);
    if (!reply) return false;
    put(single_records::parseRecord(*reply, single_records::codecOf(slot)));
    return true;
  });
}

}  // namespace

PW_EXPORT BOOL ReadClockRecordTotal(int handle, int* n) {
  return readCount(handle, "CI01", capabilities::kRecordTotal, false, n);
}

PW_EXPORT BOOL ReadMaxClockRecordTotal(int handle, int* n) {
  // The two maximum totals must be positive to count as read. The current total, read by CI01, may
  // be 0.
  return readCount(handle, "CI02", capabilities::kMaxRecordTotal, true, n);
}

PW_EXPORT BOOL ReadMaxPassRecordTotal(int handle, int* n) {
  return readCount(handle, "CI7", capabilities::kMaxPassRecordTotal, true, n);
}

PW_EXPORT BOOL ClearAllReadCard(int handle) {
  return onLine(handle, BOOL{0}, [](PortSlot& slot) { return exchange::waitOk(slot, "CJ", wire::kCommandTimeoutMs); });
}

PW_EXPORT BOOL ReadClockMark(int handle, char* c) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto reply = capabilities::guardedQuery(slot, capabilities::kClockMark, "CZ");
    // Only the first character of the reply is taken as the mark, and a null c is skipped.
    if (reply && c != nullptr) *c = (*reply)[0];
    return reply.has_value();
  });
}

PW_EXPORT BOOL SetClockMark(int handle, char c) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto& caps = slot.capabilities;
    // The end character as the mark would end the frame early: "CZ" alone reads the mark.
    if (c == '\0' || static_cast<std::uint8_t>(c) == lib().settings.endChar) return false;
    // A mark known to be unsupported is refused without sending anything. An unknown capability
    // still sends.
    if (caps.isKnown(capabilities::kClockMark) && !caps.value(capabilities::kClockMark)) return false;
    return exchange::waitOk(slot, std::string("CZ") + c, wire::kCommandTimeoutMs);
  });
}

PW_EXPORT BOOL ReadRecord(int handle, char* card, char* dateTime, int* flag, BOOL again) {
  return readOne(handle, again, [=](const single_records::Record& r) {
    copyOut(card, r.card);
    copyOut(dateTime, r.dateTime);
    if (flag != nullptr) *flag = r.flag;
  });
}

PW_EXPORT BOOL ReadClockData(int handle, char* card, double* moment, int* flag, BOOL again) {
  return readOne(handle, again, [=](const single_records::Record& r) {
    copyOut(card, r.card);
    // The date-time is given as days. A date-time that does not convert yields 0.
    if (moment != nullptr) *moment = moments::daysOf(r.dateTime).value_or(0);
    if (flag != nullptr) *flag = r.flag;
  });
}

PW_EXPORT int ReadRecordText(int handle, char* out, BOOL again) {
  return onLine(handle, -1, [=](PortSlot& slot) {
    const auto reply = single_records::ask(slot, again != 0);
    if (!reply) return -1;
    copyOut(out, single_records::recordText(*reply, single_records::codecOf(slot)));
    // The result is the length of the raw reply, not of the text copied out. It is -1 when there
    // was no reply or no open slot.
    return static_cast<int>(reply->size());
  });
}

PW_EXPORT BOOL ReadStandardRecord(int handle, char* card, char* dateTime, int* flag, int* code, int* x, int* y) {
  return onLine(handle, BOOL{0}, [=](PortSlot& slot) {
    const auto reply = single_records::askStandard(slot);
    if (!reply) return false;
    const auto r = single_records::parseStandard(*reply, single_records::codecOf(slot));
    copyOut(card, r.card);
    copyOut(dateTime, r.dateTime);
    if (flag != nullptr) *flag = r.flag;
    if (code != nullptr) *code = r.code;
    // x and y are always set to 0.
    if (x != nullptr) *x = 0;
    if (y != nullptr) *y = 0;
    return true;
  });
}

// The third argument is ignored. BatchReadPrevRecord differs only in sending "CA3" instead of
// "CA2".
PW_EXPORT int BatchReadRecord(int handle, BatchRecord* records, int) { return batchRead(handle, records, "CA2"); }

PW_EXPORT int BatchReadPrevRecord(int handle, BatchRecord* records, int) { return batchRead(handle, records, "CA3"); }

PW_EXPORT int BatchReadRecordEx(int handle, int sendOver, int size, int* n, char* out) {
  return onLine(handle, int{PW_BATCH_WRITE_FAILED}, [=](PortSlot& slot) {
    // sendOver counts as on only when it is exactly 1. n and out are written from whatever
    // readBlock returns, even when its result reports a failure.
    const auto read = bulk_texts::readBlock(slot, sendOver == 1, size);
    if (n != nullptr) *n = read.count;
    copyOut(out, read.text);
    return read.result;
  });
}

PW_EXPORT int ReadAllStringRecord(int handle, int start, int count, char* out) {
  return onLine(handle, int{PW_STRINGS_WRITE_FAILED}, [=](PortSlot& slot) {
    // out receives readStringRecords' text whatever its result, and that result is passed back
    // unchanged.
    const auto read = bulk_texts::readStringRecords(slot, start, count);
    copyOut(out, read.text);
    return read.result;
  });
}

PW_EXPORT int ReadAllRecord(int handle, void* userData, PW_RECORD_CALLBACK recordCallback,
                            PW_START_CALLBACK startCallback) {
  return onLine(handle, int{PW_STREAM_PURGE_FAILED}, [=](PortSlot& slot) {
    // Each record goes to recordCallback when one is given, and a zero return becomes false for
    // readAll. Without a callback, the record's address is posted as a PW_EVENT_RECORD
    // notification on the slot and reading goes on.
    const auto deliver = [&slot, userData, recordCallback](const ClockRecord& record) {
      if (recordCallback != nullptr) return recordCallback(userData, &record) != 0;
      hooks::post(slot, PW_EVENT_RECORD, reinterpret_cast<std::intptr_t>(&record));
      return true;
    };
    // startCallback, when given, receives userData and the milliseconds value readAll hands it.
    const auto start = [=](int ms) {
      if (startCallback != nullptr) startCallback(userData, ms);
    };
    return record_stream::readAll(slot, deliver, start);
  });
}

PW_EXPORT int ReadAllRecordAsFile(int handle, int, const char* fileName, void*, BOOL showProgress,
                                  PW_FILE_CALLBACK callback) {
  return onLine(handle, int{PW_STREAM_PURGE_FAILED}, [=](PortSlot& slot) {
    // The second and fourth arguments are unused. Progress display is on for any nonzero
    // showProgress.
    return record_file::readAllToFile(slot, textOf(fileName), showProgress != 0, callback);
  });
}
