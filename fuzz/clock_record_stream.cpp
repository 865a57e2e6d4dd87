// The coded record stream ("CA9"): the header with its check byte and
// NAKed retries, the blocks of Hamming-coded records with their sums and
// acknowledgements, the worker thread that reads them and the record
// layouts (narrow with a check byte, wide of every record type) they carry;
// through ReadAllRecord and ReadAllRecordAsFile, which falls back to
// reading pass by pass on clocks of a lower order.
//
// Input: an options byte and a clock byte (clock_bytes.h), a call byte (low
// 2 bits: the call, the rest its argument), then the clock's replies
// (clock_bytes.h). With VELFUZZ_TRACE set, each input's result is printed
// (for making seeds). With call 0 the caller stops taking records at the
// record the argument names (0: never). Call 3 decodes the replies as code
// bytes directly: header, frames of either size, block sum.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>

#include "fuzz/clock_bytes.h"
#include "fuzz/scratch_folder.h"
#include "pellowif/code_pair.h"
#include "pellowif/pellowif.h"
#include "pellowif/record_layouts.h"
#include "pellowif/stream_frames.h"

namespace {

namespace sf = pellowif::stream_frames;

// Every text of a record the library hands over ends inside its field.
void checkTexts(const ClockRecord& r) {
  for (const auto* text : {r.card, r.dateTime, r.text1, r.text2, r.text3}) {
    if (::strnlen(text, 20) == 20) __builtin_trap();
  }
}

BOOL takeRecord(void* userData, const ClockRecord* record) {
  checkTexts(*record);
  const int stopAt = *static_cast<const int*>(userData);
  return stopAt == 0 || record->index < stopAt ? 1 : 0;
}

void noteStart(void*, int) {}

void takeFileRecord(int, int, const ClockRecord* record, intptr_t) { checkTexts(*record); }

void decodeDirectly(std::span<const std::uint8_t> codes) {
  sf::parseHeader(codes, 1);
  sf::parseHeader(codes, 2);
  for (const std::size_t frameCodes : {std::size_t{32}, std::size_t{64}}) {
    if (codes.size() < frameCodes) continue;
    const auto data = sf::decodeFrame(codes.first(frameCodes));
    if (!data) continue;
    ClockRecord record{};
    if (data->size() == pellowif::record_layouts::kWideRecordSize) {
      pellowif::record_layouts::fillWideRecord(std::span<const std::uint8_t, 32>(data->data(), 32), record);
    } else {
      pellowif::record_layouts::fillStreamRecord(std::span<const std::uint8_t, 16>(data->data(), 16),
                                                 {1, 547, 3.1}, record);
    }
    checkTexts(record);
    sf::decodeBlockSum(codes.subspan(frameCodes));
  }
  pellowif::code_pair::decode(codes);
}

// The stream waits seconds for a frame: the clock always hangs up at the end.
void callThroughLine(velfuzz::ClockLine& line, const velfuzz::ClockInput& input) {
  const int handle = line.handle();
  const int call = input.call;
  const int argument = input.argument;
  int result = 0;
  if (call == 0) {
    int stopAt = argument;
    result = ReadAllRecord(handle, &stopAt, takeRecord, noteStart);
  } else if (call == 1) {
    result = ReadAllRecord(handle, nullptr, nullptr, nullptr);
  } else {
    const std::string file = velfuzz::scratchFolder() + "records.txt";
    const PW_FILE_CALLBACK callback = argument & 2 ? takeFileRecord : nullptr;
    result = ReadAllRecordAsFile(handle, 0, file.c_str(), nullptr, argument & 1, callback);
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
  if (std::getenv("VELFUZZ_TRACE")) std::fprintf(stderr, "call %d result %d\n", call, result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return velfuzz::runTwoBitCalls(
      data, size, [](const velfuzz::ClockInput& input) { decodeDirectly(input.replies); }, callThroughLine);
}
