// Exports of the bells and the timed periods: set by command, read back
// from the clock's EEPROM and flash.
#include <algorithm>
#include <cstring>

#include "pellowif/capabilities.h"
#include "pellowif/hex.h"
#include "pellowif/maintenance.h"
#include "pellowif/settings/setting_exports.h"
#include "pellowif/settings/setting_replies.h"

using namespace pellowif;
using namespace pellowif::settings;

namespace {

constexpr int kClearRingBit = 26;
// The bells are read from eight 16-byte EEPROM blocks starting at this address: 384, 400, and so
// on up to 496.
constexpr long long kFirstBellAddress = 384;
constexpr int kBellBlocks = 8;
constexpr std::size_t kPeriodGroup = 8;      // "hhmmhhmm"
constexpr std::size_t kTimeDigits = 4;       // "hhmm"
// Start digits fill bytes 0..3 of a PW_CLOCKER_SLOT slot and the end digits bytes 6..9, so after
// the memset two zero bytes separate them.
constexpr std::size_t kEndOffset = 6;        // of the end time in a period slot
const char* const kTimedPeriodsRead = "C03001300";

// "hhmm" of a caller's time text: its first four characters, digits.
std::optional<std::string> timeField(const char* text) {
  // Only the first four characters are checked and kept, so "0830xx" gives "0830". A text shorter
  // than four characters gives nothing, and the digits are not range-checked as a time.
  const std::string t = textOf(text);
  if (t.size() < kTimeDigits || !hex::allDecimal(std::string_view(t).substr(0, kTimeDigits))) return std::nullopt;
  return t.substr(0, kTimeDigits);
}

std::optional<std::vector<replies::Period>> readPeriods(int handle) {
  return onLine(handle, std::optional<std::vector<replies::Period>>{}, [&](PortSlot& slot) {
    const auto reply = query(slot, std::string(kTimedPeriodsRead));
    // A failed query and a reply that timedPeriods cannot read both give nothing, which both
    // readers turn into 0.
    return reply ? replies::timedPeriods(*reply) : std::nullopt;
  });
}

}  // namespace

PW_EXPORT BOOL ClearRing(int handle) {
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    return capabilities::guarded(slot, kClearRingBit, [&] { return sendOk(slot, std::string("CI1")); });
  });
}

PW_EXPORT BOOL SetRing(int handle, int a, int b, int c, int d) {
  // Each of the four values must fit two decimal digits; one that does not leaves the command as
  // nothing, and that is what sendFixed receives.
  return sendFixed(handle, CommandText("CI2").decimal(a, 2).decimal(b, 2).decimal(c, 2).decimal(d, 2).done());
}

PW_EXPORT int ReadRing(int handle, int32_t* items, int) {
  if (items == nullptr) return PW_RING_NONE;
  return onLine(handle, int{PW_RING_NONE}, [&](PortSlot& slot) {
    int filled = 0;
    // Blocks are read in order. A failed read stops the loop, returning PW_RING_NONE only when the
    // first block failed, and otherwise the number of bells copied so far. Each bell fills four
    // int32_t, so items needs four entries per bell.
    for (int block = 0; block < kBellBlocks; ++block) {
      const auto bytes = maintenance::read(slot, maintenance::kEeprom, kFirstBellAddress + 16LL * block);
      if (!bytes) return filled == 0 && block == 0 ? PW_RING_NONE : filled;
      for (const auto& bell : replies::bellsOf(*bytes)) {
        std::memcpy(items + 4 * filled, bell.data(), sizeof(int32_t) * 4);
        ++filled;
      }
    }
    return filled;
  });
}

PW_EXPORT BOOL SetWholeTimeClock(int handle) { return sendFixed(handle, std::string("CI3")); }

PW_EXPORT BOOL SetClockerTime(int handle, const char* start, const char* end) {
  const auto from = timeField(start);
  const auto to = timeField(end);
  // A bad start or end text fails before the line is used.
  if (!from || !to) return 0;
  return sendFixed(handle, "CI4" + *from + *to);
}

PW_EXPORT BOOL SetClockerTimeEx(int handle, const char* text) {
  const std::string groups = textOf(text);
  // The text must be whole "hhmmhhmm" groups of digits, e.g. "0800120013001700" is two periods.
  if (groups.size() % kPeriodGroup != 0 || !hex::allDecimal(groups)) return 0;
  return onLine(handle, BOOL{0}, [&](PortSlot& slot) {
    // The same "CI3" that SetWholeTimeClock sends goes first, then one "CI4" for each 8-digit
    // group. The first command without an OK stops the rest and returns false.
    if (!sendOk(slot, std::string("CI3"))) return false;
    for (std::size_t at = 0; at < groups.size(); at += kPeriodGroup) {
      if (!sendOk(slot, "CI4" + groups.substr(at, kPeriodGroup))) return false;
    }
    return true;
  });
}

PW_EXPORT int ReadClockerTime(int handle, char* out, int) {
  if (out == nullptr) return 0;
  const auto periods = readPeriods(handle);
  if (!periods) return 0;
  int kept = 0;
  for (const auto& p : *periods) {
    // Writes one PW_CLOCKER_SLOT-byte slot for each period, zeroed first. out must have room for a
    // slot per period, and the count of periods is returned.
    char* slot = out + PW_CLOCKER_SLOT * kept++;
    std::memset(slot, 0, PW_CLOCKER_SLOT);
    std::memcpy(slot, replies::hourMinute(p[0], p[1]).c_str(), kTimeDigits);
    std::memcpy(slot + kEndOffset, replies::hourMinute(p[2], p[3]).c_str(), kTimeDigits);
  }
  return kept;
}

PW_EXPORT int ReadClockerTimeEx(int handle, char* out) {
  if (out == nullptr) return 0;
  const auto periods = readPeriods(handle);
  if (!periods) return 0;
  std::string text;
  // Each period becomes eight digits, start then end, the layout SetClockerTimeEx takes; the
  // return value counts periods, not characters.
  for (const auto& p : *periods) text += replies::hourMinute(p[0], p[1]) + replies::hourMinute(p[2], p[3]);
  copyOut(out, text);
  return static_cast<int>(periods->size());
}
