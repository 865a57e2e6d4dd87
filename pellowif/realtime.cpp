/*
 * Turns replies to a real-time "EO" poll into a RealRecord and into text forms. parse chooses the
 * form from the reply's length and from whether it parses as hex bytes. Small helpers fill the
 * card, moment and state. Each form also sets a ClockHint, which poll writes back into the slot's
 * model, readerType and versionOrder so that later decodes use them. stringRecord and
 * storedFormLine build the text returned by the string variants.
 */
#include "pellowif/realtime.h"

#include <cstdio>
#include <vector>

#include "pellowif/exchange.h"
#include "pellowif/hex.h"
#include "pellowif/library_state.h"
#include "pellowif/moments.h"
#include "pellowif/out_text.h"
#include "pellowif/record_layouts.h"

namespace pellowif::realtime {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The caller must pass at least f.size() bytes; only the leading bytes are copied.
card_field::Field fieldAt(const Bytes& bytes) {
  card_field::Field f{};
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = bytes[i];
  return f;
}

// The door is bits 4–5 plus one; for example, state 0x25 gives (0x25 >> 4) & 3 = 2, so door 3.
int doorOf(int state) { return ((state >> 4) & 3) + 1; }

// The moment as text and days; the PC's time where it is no valid date.
void setMoment(RealRecord& r, const std::string& dateTime, const std::string& now) {
  // If `now` is no valid date either, moment stays 0 while the text still holds `now`.
  auto days = moments::daysOf(dateTime);
  const std::string& used = days ? dateTime : now;
  if (!days) days = moments::daysOf(now);
  copyField(r.dateTime, used);
  r.moment = days.value_or(0);
}

void setState(RealRecord& r, int state) {
  r.state = state;
  r.door = doorOf(state);
}

// The site form (b4..b0) or the packed form of a 15-byte record's card.
std::string siteOrPacked(const card_field::Field& f, int* extraDigit) {
  // When byte 7 is 0xEF, the text after the first six characters is returned. When the packed
  // decode fails, the full field text is returned and extraDigit is left untouched.
  if (f[7] == 0xEF) return card_field::fieldText(f).substr(6);
  card_field::Card card;
  if (!card_field::decodePacked(f, card)) return card_field::fieldText(f);
  if (extraDigit != nullptr) *extraDigit = card.extraDigit;
  return card.text;
}

// Bytes run upward from `secondAt` as second, minute, hour, day, month, year, and the century is
// fixed at 0x20. With secondAt 8, b13 is the year.
std::string bcdMoment(const Bytes& b, std::size_t secondAt) {
  return record_layouts::bcdDateTime(0x20, b[secondAt + 5], b[secondAt + 4], b[secondAt + 3], b[secondAt + 2],
                                     b[secondAt + 1], b[secondAt]);
}

void wide(Poll& p, const Bytes& bytes, const std::string& now) {
  // fillWideRecord needs exactly 32 bytes; a 62-character reply gives 31 bytes, so the last byte
  // becomes 0.
  Bytes padded = bytes;
  padded.resize(record_layouts::kWideRecordSize, 0);
  ClockRecord wideRecord{};
  record_layouts::fillWideRecord(std::span<const std::uint8_t, 32>(padded.data(), 32), wideRecord);
  RealRecord& r = p.record;
  copyField(r.card, wideRecord.card);
  setMoment(r, wideRecord.dateTime, now);
  setState(r, wideRecord.state);
  r.value1 = wideRecord.extra1;
  r.value2 = wideRecord.extra2;
  r.value3 = wideRecord.extra3;
  r.type = wideRecord.recordType;
  r.number1 = wideRecord.number1;
  r.number2 = wideRecord.number2;
  r.number3 = wideRecord.number3;
  copyField(r.text1, wideRecord.text1);
  copyField(r.text2, wideRecord.text2);
  copyField(r.text3, wideRecord.text3);
  // The model is 547 for record type 1 and 435 otherwise, readerType is 1, and versionOrder is
  // left as it is.
  p.hint = {wideRecord.recordType == 1 ? 547 : 435, 1, std::nullopt};
}

void fifteenBytes(Poll& p, const Bytes& b, const std::string& now) {
  const auto f = fieldAt(b);
  RealRecord& r = p.record;
  int extraDigit = 0;
  copyField(r.card, siteOrPacked(f, &extraDigit));
  // The site form (byte 7 = 0xEF) is marked, and it also gets readerType 0 in the hint below
  // instead of 1.
  r.marked = f[7] == 0xEF ? 1 : 0;
  r.value1 = extraDigit;
  setMoment(r, bcdMoment(b, 8), now);
  setState(r, b[14]);
  p.hint = {547, f[7] == 0xEF ? 0 : 1, 3};
}

void cardAndState(Poll& p, const Bytes& b, const card_field::Clock& clock, const std::string& now) {
  // Decoded as readerType 2, model 563 regardless of the slot; only the version comes from the
  // clock.
  const auto card = card_field::decode(fieldAt(b), {2, 563, clock.version});
  RealRecord& r = p.record;
  copyField(r.card, card.text);
  // This form carries no moment, so the PC's time is used.
  setMoment(r, now, now);
  setState(r, b[8]);
  p.hint = {563, 2, std::nullopt};
}

// The card field of the 435 layout (16 hex digits, b0 first) and what follows it.
bool ownLayout(Poll& p, std::string_view reply, const card_field::Clock& clock, const std::string& dateTime,
               const std::string& now, int kind) {
  // The first 16 characters give 8 bytes. The last character is a single hex digit of state. A
  // failure of either leaves the record empty.
  const auto bytes = hex::parseBytes(reply.substr(0, 16));
  const auto state = hex::parseNumber(reply.substr(reply.size() - 1));
  if (!bytes || !state) return false;
  const auto card = card_field::decode(fieldAt(*bytes), {1, 435, clock.version});
  RealRecord& r = p.record;
  r.size = kind;
  copyField(r.card, card.text);
  r.value1 = card.extras[0];
  r.value2 = card.extras[1];
  r.value3 = card.extras[2];
  setMoment(r, dateTime, now);
  setState(r, static_cast<int>(*state));
  p.hint = {435, 1, std::nullopt};
  return true;
}

// Replies of a card without a moment: 10 characters of card, then two
// bytes (4 hex digits ending at character 15) and a text at 17..22.
void cardOnly(Poll& p, std::string_view reply, const std::string& now) {
  RealRecord& r = p.record;
  copyField(r.card, reply.substr(0, 10));
  r.marked = 1;
  setMoment(r, now, now);
  if (reply.size() >= 15) {
    // Characters 11..14 are read as hex; text that is not hex gives value4 = 0. No hint is set, so
    // the slot keeps its model.
    const auto value = hex::parseNumber(reply.substr(11, 4));
    r.value4 = value ? static_cast<int32_t>(*value) : 0;
  }
  if (reply.size() == 22) {
    // Spaces are trimmed at both ends of the six characters starting at index 16.
    std::string text(reply.substr(16, 6));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    copyField(r.text1, text);
  }
}

std::string format(const char* pattern, auto... values) {
  char text[64];
  // The output is cut at 63 characters by snprintf.
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

}  // namespace

Poll parse(std::string_view reply, const card_field::Clock& clock, const std::string& now) {
  Poll p;
  // "OVER" means no record is waiting, so it returns with empty set and no hint.
  p.record.empty = 1;
  if (reply == "OVER") return p;
  // Odd lengths are never parsed as bytes, so the 17-, 29- and 15-character forms always reach the
  // later branches.
  const auto bytes = reply.size() % 2 == 0 ? hex::parseBytes(reply) : std::nullopt;
  p.record.empty = 0;
  if (reply.size() == 62 && bytes) {
    wide(p, *bytes, now);
  } else if (reply.size() == 30 && bytes) {
    fifteenBytes(p, *bytes, now);
  } else if (reply.size() == 18 && bytes) {
    cardAndState(p, *bytes, clock, now);
  } else if (reply.size() == 17 || reply.size() == 29) {
    const bool withMoment = reply.size() == 29;
    // The twelve characters from index 16 get a "20" prefix, which gives the fourteen-digit form
    // that `now` has.
    const std::string dateTime = withMoment ? "20" + std::string(reply.substr(16, 12)) : now;
    if (!ownLayout(p, reply, clock, dateTime, now, withMoment ? 15 : 9)) p.record.empty = 1;
  } else if (reply.size() == 10 || reply.size() == 15 || reply.size() == 22) {
    cardOnly(p, reply, now);
  } else {
    p.record.empty = 1;  // no form this library knows: nothing taken from it
  }
  return p;
}

std::optional<Poll> poll(PortSlot& slot, int id) {
  const auto ids = exchange::pollId(id);
  if (!ids) return std::nullopt;
  // Command verification is switched on in both the slot and the settings before the poll is sent.
  slot.cmdVerify = true;
  lib().settings.cmdVerify = true;
  const std::string reply = exchange::sendAndRead(slot, "EO" + *ids, lib().settings.portTimeoutMs);
  // An empty reply is treated as no answer and gives nothing rather than an empty record.
  if (reply.empty()) return std::nullopt;
  Poll p = parse(reply, {slot.readerType, slot.model, slot.version}, moments::now());
  // Only the hint fields a form set overwrite the slot's values.
  if (p.hint.model) slot.model = *p.hint.model;
  if (p.hint.readerType) slot.readerType = *p.hint.readerType;
  if (p.hint.versionOrder) slot.versionOrder = *p.hint.versionOrder;
  return p;
}

std::optional<std::string> stringRecord(std::string_view reply, const std::string& now) {
  // "OVER" gives an empty text, which callers can tell apart from nothing for an unknown form.
  if (reply == "OVER") return std::string();
  if (reply.size() == 64) return std::string(reply);
  const auto bytes = reply.size() == 30 ? hex::parseBytes(reply) : std::nullopt;
  if (!bytes) return std::nullopt;
  std::string dateTime = bcdMoment(*bytes, 8);
  if (!moments::daysOf(dateTime)) dateTime = now;
  const int state = (*bytes)[14];
  // For example, state 0x25 (37) adds "003037": door 3, then the state in three digits.
  return dateTime + format("%.3d%.3d", doorOf(state), state) + siteOrPacked(fieldAt(*bytes), nullptr);
}

std::string storedFormLine(std::string_view hex32) {
  const std::string text(hex32.substr(0, 32));
  const auto k = hex::parseByte(text.substr(14, 2));
  // A kind byte that does not parse counts as 0xEF. Kinds 236–238 and 250–253 keep their own two
  // hex digits, and any other gives "00".
  const int kind = k ? *k : 0xEF;
  std::string code = "00";
  if (kind == 0xEF) {
    code = "EF";
  } else if ((kind >= 236 && kind <= 238) || (kind >= 250 && kind <= 253)) {
    code = hex::byte(static_cast<std::uint8_t>(kind));
  }
  std::string stamp;  // b14..b8
  // The input must hold 32 characters; byte i is at characters 2i..2i+1, so the stamp starts with
  // characters 28..29 and ends with 16..17.
  for (int i = 14; i >= 8; --i) stamp += text.substr(static_cast<std::size_t>(2 * i), 2);
  return "1," + card_field::recordCodec(text) + "," + stamp + "," + text.substr(30, 2) + "," + code;
}

}  // namespace pellowif::realtime
