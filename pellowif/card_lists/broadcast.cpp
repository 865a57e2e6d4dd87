/*
 * Stages broadcast cards as tab-separated lines in 256 process-wide buckets chosen by bucketOf,
 * then sends them bucket by bucket. In STAGE mode, broadcast either stages one card or, for kind
 * NONE, empties the buckets. In SPACE or MARK mode it runs load under a guard whose destructor
 * always empties the staging, turns write gaps back on and restores mark parity on serial lines,
 * even when load stops early. load switches the line, clears the target list, sends each staged
 * line through the single-card add functions, and waits for "ESP" + kind after each non-empty
 * bucket.
 */
#include "pellowif/card_lists/broadcast.h"

#include <array>
#include <vector>

#include "pellowif/card_lists/card_texts.h"
#include "pellowif/card_lists/single_cards.h"
#include "pellowif/exchange.h"
#include "pellowif/hex.h"
#include "pellowif/hooks.h"
#include "pellowif/library_state.h"
#include "pellowif/ports.h"
#include "pellowif/wire.h"
#include "platform/clock.h"

namespace pellowif::card_lists {

namespace {

constexpr int kBucketCount = 256;
constexpr int kHours = 24;
constexpr int kGroupChars = 8;
constexpr int kLastLowMinute = 30;  // minutes up to this mark the first half hour
constexpr char kSeparator = '\t';

using Staging = std::array<std::vector<std::string>, kBucketCount>;

// The staging lists live from the first staged card to the end of the next
// broadcast.
Staging& staging() {
  static Staging lists;
  return lists;
}

void clearStaging() {
  for (auto& bucket : staging()) bucket.clear();
}

// Splits at every tab, so the result always has at least one part, and "a\t\tb" gives {"a", "",
// "b"}.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (std::size_t tab; (tab = line.find(kSeparator, at)) != std::string::npos; at = tab + 1) {
    parts.push_back(line.substr(at, tab - at));
  }
  parts.push_back(line.substr(at));
  return parts;
}

// Texts that go into a staged line: sendable and free of the separator.
std::optional<std::string> lineText(const char* text) {
  auto value = sendable(text);
  // A null text becomes an empty field, because sendable reads null as empty.
  if (!value || value->find(kSeparator) != std::string::npos) return std::nullopt;
  return value;
}

std::optional<int> twoDigits(std::string_view text) {
  // The text must be exactly two ASCII digits.
  if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') return std::nullopt;
  return (text[0] - '0') * 10 + (text[1] - '0');
}

// An "hhmm" half; one that begins with "24" stands for 23:59.
std::optional<std::pair<int, int>> clockTime(std::string_view half) {
  // The whole half is replaced, so "2400" (and any "24mm") stands for the last minute of the day.
  if (half.starts_with("24")) half = "2359";
  const auto hour = twoDigits(half.substr(0, 2));
  const auto minute = twoDigits(half.substr(2, 2));
  if (!hour || !minute || *hour > 23 || *minute > 59) return std::nullopt;
  return std::pair{*hour, *minute};
}

// Bit 1 marks the first half of the hour (minutes 0 to 30) and bit 2 the second; 8:30 gives 1 and
// 8:45 gives 2.
int halfBit(int minute) { return minute <= kLastLowMinute ? 1 : 2; }

// A card is refused when it is not sendable, is shorter than six characters, is not hex in its
// last six, or holds a tab. An allowed line adds text1 and text2, a door-pass line adds text1 and
// both mask halves, and any other kind stages the card alone.
bool stage(const BroadcastArgs& args) {
  const auto card = cardArg(args.card);
  const auto bucket = card ? bucketOf(*card) : std::nullopt;
  if (!bucket || card->find(kSeparator) != std::string::npos) return false;
  std::string line = *card;
  if (args.kind == PW_BROADCAST_ALLOWED) {
    const auto text1 = lineText(args.text1);
    const auto text2 = lineText(args.text2);
    if (!text1 || !text2) return false;
    line += kSeparator + *text1 + kSeparator + *text2;
  } else if (args.kind == PW_BROADCAST_DOOR_PASS) {
    const auto text1 = lineText(args.text1);
    const auto mask = timeMask(args.times != nullptr ? args.times : "");
    if (!text1 || !mask) return false;
    // The 12-digit mask is split into two six-digit halves, which sendStaged later passes as from
    // and to.
    line += kSeparator + *text1 + kSeparator + mask->substr(0, 6) + kSeparator + mask->substr(6);
  }
  staging()[static_cast<std::size_t>(*bucket)].push_back(std::move(line));
  if (args.count != nullptr) ++*args.count;
  return true;
}

const char* nullIfEmpty(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

bool sendStaged(PortSlot& slot, int kind, const std::string& line) {
  const auto parts = fields(line);
  // part() gives an empty string for a missing field. Empty fields become a null site through
  // nullIfEmpty.
  const auto part = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string(); };
  switch (kind) {
    case PW_BROADCAST_BLACK:
      return addBlack(slot, {0, parts[0].c_str(), nullptr});
    case PW_BROADCAST_ALLOWED:
      return addAllowed(slot, {0, parts[0].c_str(), nullIfEmpty(part(1))}, part(2).c_str());
    default: {
      // from and to are kept in locals so their c_str pointers stay valid while addDoorPass runs.
      const std::string from = part(2);
      const std::string to = part(3);
      // Door-pass lines use style PW_DOOR_PASS_TIMES, with text1 as the site, no code and a value
      // of 0.
      DoorPassArgs door{{PW_DOOR_PASS_TIMES, parts[0].c_str(), nullIfEmpty(part(1))}, nullptr, 0, from.c_str(),
                        to.c_str()};
      return addDoorPass(slot, door);
    }
  }
}

// Every kind other than door pass and allowed maps to the black list.
constexpr ListKind listOf(int kind) {
  return kind == PW_BROADCAST_DOOR_PASS ? ListKind::DoorPass
         : kind == PW_BROADCAST_ALLOWED ? ListKind::Allowed
                                        : ListKind::Black;
}

// The broadcast proper; the caller empties the staging lists and restores
// the line afterwards.
bool load(PortSlot& slot, const BroadcastArgs& args) {
  const bool space = args.mode == PW_BROADCAST_SPACE;
  if (slot.isSerial()) ports::setLine(slot, 0, -1, space ? PW_PARITY_SPACE : PW_PARITY_MARK, -1);
  if (!exchange::waitOk(slot, space ? "ESP4" : "ESP0", wire::kCommandTimeoutMs)) return false;
  if (!clearList(slot, listOf(args.kind))) return false;
  // Write gaps stay off for the whole broadcast; the Restore guard in broadcast turns them back
  // on.
  lib().lastWrite.gapsOn = false;
  // The count carries on from the caller's *count, which stage has already raised once per staged
  // card.
  int loaded = args.count != nullptr ? *args.count : 0;
  // When every bucket is empty, the result is true once the list has been cleared.
  bool last = true;
  const std::string bucketEnd = "ESP" + std::to_string(args.kind);
  for (const auto& bucket : staging()) {
    if (bucket.empty()) continue;
    for (const auto& line : bucket) {
      if (sendStaged(slot, args.kind, line)) ++loaded;
      if (args.count != nullptr) *args.count = loaded;
      // In MARK mode with a delay, each card waits delayMs. Every card also waits 1 ms and posts
      // the running count as a progress event.
      if (args.mode == PW_BROADCAST_MARK && args.delayMs > 0) velmora::platform::sleepMs(args.delayMs);
      velmora::platform::sleepMs(1);
      hooks::post(slot, PW_EVENT_BROADCAST_CARD, loaded);
    }
    // A bucket end that gets no OK abandons the remaining buckets.
    last = exchange::waitOk(slot, bucketEnd, wire::kCommandTimeoutMs);
    if (!last) return false;
  }
  return last;
}

}  // namespace

// For "12AB34CD" the last six digits give 0xAB+0x34+0xCD = 428, and 428 & 0xFF = 172.
std::optional<int> bucketOf(std::string_view card) {
  if (card.size() < 6) return std::nullopt;
  const auto bytes = hex::parseBytes(card.substr(card.size() - 6));
  if (!bytes) return std::nullopt;
  return ((*bytes)[0] + (*bytes)[1] + (*bytes)[2]) & 0xFF;
}

// Each eight-character group marks the hours strictly between start and end as full (3) and ORs a
// half bit into the start and end hours. Each digit packs two hours as cells[h]<<2 | cells[h+1].
// For example "08151700" makes hour 8 = 1, hours 9..16 = 3 and hour 17 = 1, so the digit for hours
// 8 and 9 is 7. Empty input gives twelve zeros.
std::optional<std::string> timeMask(std::string_view times) {
  if (times.size() % kGroupChars != 0) return std::nullopt;
  std::array<int, kHours> cells{};
  for (std::size_t at = 0; at < times.size(); at += kGroupChars) {
    const auto start = clockTime(times.substr(at, 4));
    const auto end = clockTime(times.substr(at + 4, 4));
    if (!start || !end) return std::nullopt;
    for (int hour = start->first + 1; hour < end->first; ++hour) cells[hour] = 3;
    cells[start->first] |= halfBit(start->second);
    cells[end->first] |= halfBit(end->second);
  }
  std::string mask;
  for (int hour = 0; hour < kHours; hour += 2) mask += "0123456789ABCDEF"[cells[hour] << 2 | cells[hour + 1]];
  return mask;
}

std::size_t stagedCards() {
  std::size_t n = 0;
  for (const auto& bucket : staging()) n += bucket.size();
  return n;
}

bool broadcast(PortSlot& slot, const BroadcastArgs& args) {
  // kind must lie between PW_BROADCAST_NONE and PW_BROADCAST_BLACK in every mode, including
  // staging.
  if (args.kind < PW_BROADCAST_NONE || args.kind > PW_BROADCAST_BLACK) return false;
  if (args.mode == PW_BROADCAST_STAGE) {
    if (args.kind == PW_BROADCAST_NONE) {
      clearStaging();
      return true;
    }
    return stage(args);
  }
  if ((args.mode != PW_BROADCAST_SPACE && args.mode != PW_BROADCAST_MARK) || args.kind == PW_BROADCAST_NONE ||
      args.delayMs < 0) {
    return false;
  }
  // Whatever happens, the staging lists are emptied and the line is as before.
  struct Restore {
    PortSlot& slot;
    ~Restore() {
      clearStaging();
      lib().lastWrite.gapsOn = true;
      if (slot.isSerial()) ports::markParity(slot);
    }
  } restore{slot};
  return load(slot, args);
}

}  // namespace pellowif::card_lists
