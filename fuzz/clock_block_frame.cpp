// The block frames of stored records: the block reader (count byte,
// records of 16 bytes, sum; three attempts; "OVER" after a good block)
// under BatchReadRecord and BatchReadPrevRecord, with the stored-record
// layout and card field it feeds; and the block of BatchReadRecordEx
// (count byte, records of the caller's size, sum) with its text.
//
// Input: an options byte and a clock byte (clock_bytes.h), a call byte (low
// 2 bits: the call, the rest its argument), then the clock's replies
// (clock_bytes.h); with VELFUZZ_TRACE set, each input's result is printed
// (for making seeds). Call 3 feeds the replies, chunk by chunk, to the block
// reader directly and decodes a complete block for every kind of clock.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "fuzz/clock_bytes.h"
#include "pellowif/block_frame.h"
#include "pellowif/pellowif.h"
#include "pellowif/record_layouts.h"

namespace {

namespace bf = pellowif::block_frame;

void readDirectly(std::span<const std::uint8_t> replies) {
  bf::Reader reader;
  while (!replies.empty() && reader.status() == bf::Status::NeedMore) {
    const std::size_t n = std::min<std::size_t>(replies[0], replies.size() - 1);
    reader.feed(replies.subspan(1, n));
    replies = replies.subspan(1 + n);
  }
  const auto records = reader.records();
  const pellowif::card_field::Clock clocks[] = {{0, 547, 3.1}, {1, 435, 2.0}, {1, 567, 1.0}, {2, 735, 1.25}};
  for (const auto& clock : clocks) {
    for (std::size_t at = 0; at + bf::kRecordSize <= records.size(); at += bf::kRecordSize) {
      BatchRecord record;
      pellowif::record_layouts::fillBatchRecord(records.subspan(at).first<16>(), clock, record);
    }
  }
}

// Reads between the bytes of a block wait half a second: the clock always
// hangs up at the end.
void callThroughLine(velfuzz::ClockLine& line, const velfuzz::ClockInput& input) {
  const int handle = line.handle();
  const int call = input.call;
  const int argument = input.argument;
  // As many records as a block may hold, and not one more.
  std::vector<BatchRecord> records(16);
  int result = 0;
  if (call == 0) {
    result = BatchReadRecord(handle, records.data(), 0);
  } else if (call == 1) {
    result = BatchReadPrevRecord(handle, records.data(), 0);
  } else {
    // Record sizes from the smallest to the largest, and both outside.
    const int sizes[] = {16, 17, 32, 64, 255, 15, 256, 0};
    std::vector<char> out(PW_REPLY_BUFFER);
    int n = 0;
    result = BatchReadRecordEx(handle, argument & 1, sizes[(argument >> 1) & 7], &n, out.data());
    if (std::getenv("VELFUZZ_TRACE")) std::fprintf(stderr, "%d records \"%s\"\n", n, out.data());
  }
  if (std::getenv("VELFUZZ_TRACE")) {
    std::fprintf(stderr, "call %d result %d card \"%s\"\n", call, result, records[0].card);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return velfuzz::runTwoBitCalls(
      data, size, [](const velfuzz::ClockInput& input) { readDirectly(input.replies); }, callThroughLine);
}
