// The clock's text replies: the text-frame reader (end character, check
// byte, what a reply's form says of command verify, a check byte still due
// at a time-out) under the library's exchanges, and the readers of the
// reply texts behind them: real-time polls, single records, record texts,
// ranges of records as hex text and the clock's identification.
//
// Input: an options byte and a clock byte (clock_bytes.h), a call byte (low
// nibble: the call, high nibble: its argument), then the clock's replies
// (clock_bytes.h). Calls that wait only the port time-out let the clock
// fall silent at the end when options bit 7 is set; the others always see
// it hang up. Calls 13 to 15 hand the replies, unframed, to the frame
// scanner and the reply readers directly. With VELFUZZ_TRACE set, each
// input's output text is printed (for making seeds).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/clock_bytes.h"
#include "pellowif/addressing.h"
#include "pellowif/bulk_texts.h"
#include "pellowif/identification.h"
#include "pellowif/library_state.h"
#include "pellowif/pellowif.h"
#include "pellowif/realtime.h"
#include "pellowif/single_records.h"
#include "pellowif/text_frame.h"

namespace {

namespace tf = pellowif::text_frame;

// Outputs sized exactly as the library's callers size them, each its own
// allocation so that a write past one is seen.
std::vector<char> replyBuffer() { return std::vector<char>(PW_REPLY_BUFFER); }

// Calls whose reads wait no more than the port time-out (or their own
// short one); the others wait a second for a reply that never comes.
bool waitsOnlyThePortTimeOut(int call, bool modelKnown) {
  return call <= 4 || (call >= 9 && call <= 11) || (call == 12 && modelKnown);
}

int realRecord(int handle, int id, int argument) {
  // The caller's size field: the whole structure, its size field alone, or
  // less or more than the library fills.
  const std::size_t sizes[] = {sizeof(RealRecord), sizeof(int32_t), 37, 160};
  const std::size_t size = sizes[argument & 3];
  std::vector<std::uint8_t> storage(size);
  auto* record = reinterpret_cast<RealRecord*>(storage.data());
  record->size = static_cast<int32_t>(size);
  return RealReadRecord(handle, id, record);
}

void directReaders(std::span<const std::uint8_t> bytes, int argument) {
  const std::string text(bytes.begin(), bytes.end());
  const auto& settings = pellowif::lib().settings;
  const auto mode = argument & 1 ? tf::ReplyMode::WaitForCheckByte : tf::ReplyMode::Normal;
  tf::scan(bytes, settings.endChar, mode);
  tf::atTimeout(bytes, mode);
  const pellowif::card_field::Clock clocks[] = {{0, 547, 3.1}, {1, 435, 2.0}, {2, 563, 1.0}, {1, 735, 1.25}};
  const std::string now = "20240229235959";
  pellowif::realtime::parse(text, clocks[(argument >> 1) & 3], now);
  pellowif::realtime::stringRecord(text, now);
  if (text.size() >= 32) pellowif::realtime::storedFormLine(text);
  const auto codec = [](const std::string& card) { return card + "*"; };
  pellowif::single_records::parseRecord(text, codec);
  pellowif::single_records::parseStandard(text, codec);
  pellowif::single_records::recordText(text, codec);
  pellowif::bulk_texts::checkStringRecords(text);
  pellowif::identification::parse(text);
  pellowif::identification::typeName(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = velfuzz::clockInput(data, size, 4);
  if (!input) return 0;
  const auto [choice, call, argument, replies] = *input;
  const bool silent = (choice.options & 0x80) && waitsOnlyThePortTimeOut(call, (choice.clock & 16) == 0);
  velfuzz::ClockLine line(choice, replies, silent);
  const int handle = line.handle();
  if (handle == 0) return 0;
  const int id = line.slot().clockId;
  auto out = replyBuffer();
  auto second = replyBuffer();
  int flag = 0;
  int code = 0;
  int x = 0;
  int y = 0;
  double moment = 0;
  int result = 0;
  switch (call) {
    case 0:
      result = realRecord(handle, id, argument);
      break;
    case 1: {
      std::vector<char> card(sizeof(RealCard));
      result = RealReadCard(handle, id, card.data());
      break;
    }
    case 2: {
      std::vector<char> card(PW_CARD_ON_READER_SIZE);
      result = GetCardOnReader(handle, id, card.data());
      break;
    }
    case 3:
      result = RealReadStringRecord(handle, id, out.data());
      break;
    case 4:
      result = RealReadRecordEx(handle, argument % 10, id, out.data());
      break;
    case 5:
      result = ReadRecord(handle, out.data(), second.data(), &flag, argument & 1);
      break;
    case 6:
      result = ReadClockData(handle, out.data(), &moment, &flag, argument & 1);
      break;
    case 7:
      result = ReadRecordText(handle, out.data(), argument & 1);
      break;
    case 8:
      result = ReadStandardRecord(handle, out.data(), second.data(), &flag, &code, &x, &y);
      break;
    case 9: {
      // Ranges that fit the reply buffer, up to the largest, and one past it.
      const int counts[] = {0, 1, 2, 3, 16, 63, 64, 65};
      result = ReadAllStringRecord(handle, argument, counts[argument & 7], out.data());
      break;
    }
    case 10:
      result = WriteBack(handle, "CK", out.data());
      break;
    case 11:
      result = WaitOK(handle, "CJ", 20);
      break;
    case 12:
      result = pellowif::addressing::callClock(line.slot(), id);
      break;
    default:
      directReaders(replies, argument);
      break;
  }
  if (std::getenv("VELFUZZ_TRACE")) std::fprintf(stderr, "call %d result %d out \"%s\"\n", call, result, out.data());
  return 0;
}
