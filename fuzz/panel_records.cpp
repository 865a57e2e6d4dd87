// The panel library's record decoders and the in-place conversion of a
// record text. Input: the panel's year and month bytes (for the older
// record, which carries no year), then the record's data bytes; the same
// bytes, padded with spaces to 40, are the text given to changeEntryDate.
//
// What must hold: every decoded text has its fixed length and layout (27
// characters for a transaction, 18 for an event, 29 for an older
// transaction, 18 or 19 for a single record), with a valid date and time
// where the decoder checks one; record() picks by status; the conversion
// writes only inside the 40 characters (the block around them is poisoned
// and its guard bytes are compared afterwards) and either leaves the text
// as it was or writes the converted layout.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "acpanel/commands/change_entry_date.h"
#include "acpanel/commands/record_decoders.h"

namespace {

namespace records = acpanel::records;

// Prints what failed and traps, so the fuzzer keeps the input as a crash; when `ok` holds it
// returns at once.
void expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  __builtin_trap();
}

// An empty text passes too, since all_of holds over no characters.
bool digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool capitalHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// Two characters as a decimal number, e.g. "07" gives 7; it does not check they are digits, so
// each caller first checks the span it reads with digits().
unsigned number(std::string_view two) { return (two[0] - '0') * 10u + (two[1] - '0'); }

// Month, day, hour, minute, second of 10 digits from `at`.
void expectMoment(std::string_view text, std::size_t at) {
  // Reads month at `at`, day at +2, hour at +4, minute at +6 and second at +8; the day is only
  // kept within 1 to 31, whatever the month.
  const unsigned month = number(text.substr(at, 2));
  const unsigned day = number(text.substr(at + 2, 2));
  expect(month >= 1 && month <= 12 && day >= 1 && day <= 31, "a date out of range written");
  expect(number(text.substr(at + 4, 2)) < 24 && number(text.substr(at + 6, 2)) < 60 &&
             number(text.substr(at + 8, 2)) < 60,
         "a time of day out of range written");
}

// Letters, "0", the code digit and the flag digit: the last five characters.
void expectCodeTail(std::string_view tail, std::string_view firstLetters, std::string_view secondLetters) {
  // `tail` must hold at least five characters; each caller passes the text from its fixed tail
  // position to the end.
  expect(firstLetters.find(tail[0]) != std::string_view::npos, "a first letter outside its set");
  expect(secondLetters.find(tail[1]) != std::string_view::npos, "a second letter outside its set");
  expect(tail[2] == '0' && tail[3] >= '0' && tail[3] <= '7' && (tail[4] == '0' || tail[4] == '1'),
         "the code and flag digits are not digits of their bits");
}

void decodeTransaction(std::span<const std::uint8_t> data) {
  // record() with the transaction status must give the same result, including nullopt; an empty
  // result ends the checks.
  const auto text = records::transaction(data);
  expect(records::record(records::kTransaction, data) == text, "record() and transaction() differ");
  if (!text) return;
  expect(data.size() == records::kTransactionLength, "a transaction decoded from the wrong count of bytes");
  // Layout: "D9", twenty digits at 2 to 21 (year at 10-11, month to second at 12 to 21), then five
  // tail characters at 22 to 26.
  expect(text->size() == 27 && text->starts_with("D9") && digits(text->substr(2, 20)),
         "a transaction text not of 27 characters with its digits");
  expect(number(text->substr(10, 2)) <= 63, "a year beyond six bits");
  expectMoment(*text, 12);
  expectCodeTail(std::string_view(*text).substr(22), "ABCDXM", "ABCDEKMYQH");
}

void decodeEvent(std::span<const std::uint8_t> data) {
  const auto text = records::event(data);
  expect(records::record(records::kEvent, data) == text, "record() and event() differ");
  if (!text) return;
  expect(data.size() == records::kEventLength, "an event decoded from the wrong count of bytes");
  // Layout: "F2", twelve digits at 2 to 13 (month to second), a three-character mnemonic at 14 to
  // 16 and a flag digit at 17.
  expect(text->size() == 18 && text->starts_with("F2") && digits(text->substr(2, 12)),
         "an event text not of 18 characters with its digits");
  expectMoment(*text, 4);
  const std::string_view mnemonic = std::string_view(*text).substr(14, 3);
  expect(std::all_of(mnemonic.begin(), mnemonic.end(), [](char c) { return std::isupper(c) || std::isdigit(c); }),
         "a mnemonic of other characters");
  // The mnemonic comes from the event's code byte, data[4], which exists because the length was
  // checked above.
  expect(records::eventMnemonic(data[4]) == std::string(mnemonic), "the mnemonic is not its code's");
  expect(text->back() == '0' || text->back() == '1', "a flag that is not a digit");
}

void decodeOlder(std::span<const std::uint8_t> data, std::uint8_t panelYear, std::uint8_t panelMonth) {
  // The year and month bytes are passed in because the older record carries no year; the text then
  // holds "20" at 10-11 and the moment at 14 to 23.
  const auto text = records::olderTransaction(data, panelYear, panelMonth);
  if (!text) return;
  expect(data.size() == records::kTransactionLength, "an older record decoded from the wrong count of bytes");
  expect(text->size() == 29 && text->starts_with("D9") && digits(text->substr(2, 22)) &&
             text->substr(10, 2) == "20",
         "an older transaction text not of 29 characters with its digits");
  expectMoment(*text, 14);
  expectCodeTail(std::string_view(*text).substr(24), "ABCDX", "ABCDEH");
}

void decodeSingle(std::span<const std::uint8_t> data) {
  // The same bytes decoded with each mark must agree on whether they decode, and on the first 18
  // characters.
  const auto direction = records::singleRecord(data, records::SingleRecordMark::Direction);
  const auto removed = records::singleRecord(data, records::SingleRecordMark::Removed);
  expect(direction.has_value() == removed.has_value(), "the two marks disagree on a record");
  if (!direction) return;
  expect(data.size() == records::kSingleRecordLength, "a single record decoded from the wrong count of bytes");
  expect(direction->size() == 19 && (removed->size() == 18 || removed->size() == 19),
         "a single record text of another length");
  expect(direction->substr(0, 18) == removed->substr(0, 18), "the marks change more than the mark");
  expect(direction->starts_with("D9") && digits(direction->substr(2, 8)) && capitalHex(direction->substr(10, 8)),
         "a single record text without its digits");
  const char mark = direction->back();
  // Allowed: a space, or '1' through '?', the characters right after '0' for the values 1 to 15.
  expect(mark == ' ' || (mark > '0' && mark <= '?'), "a direction beyond one nibble");
  expect(removed->size() == 18 || removed->back() == 'A', "a removal mark other than A");
}

void unpackAny(std::span<const std::uint8_t> data) {
  if (data.size() < 4) return;
  // Only the first four bytes are unpacked; the limits are fields of 6, 4, 5 and 17 bits (131072
  // is 2^17), 32 bits in all.
  const records::PackedMoment moment = records::unpack(data.first<4>());
  expect(moment.year <= 63 && moment.month <= 15 && moment.day <= 31 && moment.seconds < 131072,
         "an unpacked field beyond its bits");
}

// The 40 characters in a block whose 8 bytes either side are poisoned and
// hold a known pattern.
constexpr std::size_t kGuard = 8;
// kText matches the 40 characters changeEntryDate is given.
constexpr std::size_t kText = 40;
constexpr char kGuardByte = '\x5A';

void convert(std::span<const std::uint8_t> bytes) {
  // alignas(8) puts both guards on ASan's 8-byte granules: the front guard at offset 0 and the
  // back one at 48.
  alignas(8) static char block[kGuard + kText + kGuard];
  // The block is static, so the guard pattern and the text are written again for every input.
  std::memset(block, kGuardByte, sizeof block);
  char* const text = block + kGuard;
  std::memset(text, ' ', kText);
  // At most 40 input bytes are copied; shorter input leaves the rest as spaces.
  std::memcpy(text, bytes.data(), std::min(bytes.size(), kText));
  std::array<char, kText> before;
  std::memcpy(before.data(), text, kText);

  // Any touch of a guard inside changeEntryDate is reported by ASan; the whole block is unpoisoned
  // before the comparison, which would otherwise trip the check itself.
  ASAN_POISON_MEMORY_REGION(block, kGuard);
  ASAN_POISON_MEMORY_REGION(text + kText, kGuard);
  records::changeEntryDate(text);
  ASAN_UNPOISON_MEMORY_REGION(block, sizeof block);
  expect(std::all_of(block, text, [](char c) { return c == kGuardByte; }) &&
             std::all_of(text + kText, block + sizeof block, [](char c) { return c == kGuardByte; }),
         "a write outside the 40 characters");

  const bool unchanged = std::memcmp(before.data(), text, kText) == 0;
  // Characters 6 and 7 of the original text decide which layout the conversion may write.
  const std::string_view kind(before.data() + 6, 2);
  if (kind == "D9") {
    // For a transaction the first 28 characters stay; the converted values follow as binary bytes
    // at 28 to 36 (year, month, day, hour, minute, second, then three code fields).
    expect(std::memcmp(before.data(), text, 28) == 0, "a transaction text changed before character 28");
    if (unchanged) return;
    const auto* v = reinterpret_cast<const unsigned char*>(text + 28);
    expect(v[0] <= 63 && v[1] <= 15 && v[2] <= 31 && v[3] <= 36 && v[4] < 60 && v[5] < 60,
           "a date or time value beyond its bits");
    expect(v[6] <= 3 && v[7] <= 7 && v[8] <= 7, "a code field beyond its bits");
    // The mark moves from 38 to 37, a flag digit goes to 38 and a zero ends the text at 39.
    expect(text[37] == before[38] && (text[38] == '0' || text[38] == '1') && text[39] == '\0',
           "the mark, flag digit or closing zero misplaced");
  } else if (kind == "F2") {
    // For an event the first 8 stay, six values follow at 8 to 13, the mark moves from 18 to 15,
    // the flag digit goes to 16 and everything from 17 to 39 becomes zero.
    expect(std::memcmp(before.data(), text, 8) == 0, "an event text changed before character 8");
    if (unchanged) return;
    const auto* v = reinterpret_cast<const unsigned char*>(text + 8);
    expect(v[0] <= 63 && v[1] <= 15 && v[2] <= 31 && v[3] <= 36 && v[4] < 60 && v[5] < 60,
           "a date or time value beyond its bits");
    expect(text[15] == before[18] && (text[16] == '0' || text[16] == '1'), "the mark or flag digit misplaced");
    expect(std::all_of(text + 17, text + kText, [](char c) { return c == '\0'; }), "the tail not cleared");
  } else {
    // Texts of any other kind must come back byte for byte.
    expect(unchanged, "a text that is no record text was changed");
  }
}

}  // namespace

// The first two bytes are the panel's year and month; everything after is the record, which may be
// empty and goes to every decoder and to the conversion.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::span<const std::uint8_t> record(data + 2, size - 2);
  decodeTransaction(record);
  decodeEvent(record);
  // Statuses 0x00 and 0xFC must never give a decoded record, whatever the bytes.
  expect(!records::record(0x00, record) && !records::record(0xFC, record), "a record of another status decoded");
  decodeOlder(record, data[0], data[1]);
  decodeSingle(record);
  unpackAny(record);
  convert(record);
  return 0;
}
