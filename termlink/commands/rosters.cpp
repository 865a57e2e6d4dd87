/*
 * Builds the payloads for card, name and message lists in both generations' layouts. New-type
 * entries carry the card in 4 bytes. Old-type card fields follow the CARDLEN setting read from the
 * library state at build time. Names pass through nameForTerminal first. Message writes attach an
 * old-type form as a lambda that is built only when called.
 */
#include "termlink/commands/rosters.h"

#include "termlink/commands/chinese_text.h"
#include "termlink/library_state.h"

namespace termlink::commands {

namespace {

constexpr int kCardLength6 = 6;
constexpr int kCardLength10 = 10;
// Most text bytes a message frame carries: a body holds 255 bytes, the
// command takes 4 of them and the entry's other fields 17 (kind, number,
// card, b, the schedule and the text's length byte).
constexpr std::size_t kMaxMessageText = 255 - 4 - 17;

// Appends 8 bytes in fixed order, start month/day/hour/minute then end month/day/hour/minute, each
// through byteOf.
void appendSchedule(Bytes& out, const MessageArgs& m) {
  for (int v : {m.startMonth, m.startDay, m.startHour, m.startMinute, m.endMonth, m.endDay, m.endHour,
                m.endMinute})
    out.push_back(byteOf(v));
}

// The 234-byte limit keeps the length in one byte. Longer text throws BadArgument, which the
// guarded exports turn into -1.
void appendText(Bytes& out, const std::string& text) {
  if (text.size() > kMaxMessageText) throw BadArgument("message text longer than a frame carries");
  out.push_back(static_cast<std::uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

WriteCommand listWrite(WriteSub sub, ListParam list, Bytes payload) {
  WriteCommand c;
  c.sub = sub;
  c.param = list;
  c.payload = std::move(payload);
  return c;
}

Bytes cardEntry(int card) {
  Bytes entry;
  appendBe32(entry, card);
  return entry;
}

// The card's 4 bytes are followed by nameField's encoding of the converted name.
Bytes nameEntry(int card, const std::string& name) {
  Bytes entry = cardEntry(card);
  Bytes field = nameField(nameForTerminal(name));
  entry.insert(entry.end(), field.begin(), field.end());
  return entry;
}

void appendOldCard(Bytes& out, int card) {
  // CARDLEN is read at each call. Any value other than 6 or 10 throws UnsupportedCardLength, which
  // guardedCommand turns into 1 with last error kErrCheckData.
  switch (lib().settings.CARDLEN) {
    case kCardLength6: appendBe16(out, card); return;
    case kCardLength10: appendBe32(out, card); return;
    default: throw UnsupportedCardLength();
  }
}

Bytes oldNameEntry(int card, const std::string& name) {
  Bytes entry;
  appendOldCard(entry, card);
  const std::string converted = nameForTerminal(name);
  // The converted name bytes follow the card directly, with no length byte or padding.
  entry.insert(entry.end(), converted.begin(), converted.end());
  return entry;
}

Bytes oldCardChange(int card, int newCard) {
  Bytes entry;
  appendOldCard(entry, card);
  appendOldCard(entry, newCard);
  return entry;
}

Bytes oldStaffPair(int card, int staffNumber) {
  Bytes entry;
  // Card and staff number are 2 bytes each, whatever CARDLEN is.
  appendBe16(entry, card);
  appendBe16(entry, staffNumber);
  return entry;
}

WriteCommand messageWrite(const MessageArgs& m) {
  // New-type layout: kind byte, 2-byte number, 4-byte card, b as one byte, 8 schedule bytes, then
  // the length-prefixed text. Field a is not sent.
  Bytes entry {byteOf(m.kind)};
  appendBe16(entry, m.number);
  appendBe32(entry, m.card);
  entry.push_back(byteOf(m.b));
  appendSchedule(entry, m);
  appendText(entry, m.text);
  WriteCommand c = listWrite(kAdd, kMessageList, entry);
  // The lambda captures m by copy, so it stays valid after the caller's MessageArgs is gone.
  c.old = [m] {
    // Settings are reloaded before appendOldCard, so the card field uses the current CARDLEN. The
    // old layout maps kind 0 to 1, adds a as a byte and widens b to 2 bytes.
    reloadSettings();
    Bytes old {m.kind == 0 ? std::uint8_t {1} : byteOf(m.kind)};
    appendBe16(old, m.number);
    appendOldCard(old, m.card);
    old.push_back(byteOf(m.a));
    appendBe16(old, m.b);
    appendSchedule(old, m);
    appendText(old, m.text);
    return OldCommand {kOldSendMessage, old};
  };
  return c;
}

WriteCommand messageDeletion(int number) {
  WriteCommand c = listWrite(kDelete, kMessageList, cardEntry(number));
  c.old = [number] {
    Bytes oldNumber;
    appendBe16(oldNumber, number);
    return OldCommand {kOldDeleteMessage, oldNumber};
  };
  return c;
}

WriteCommand allMessagesDeletion() {
  WriteCommand c = listWrite(kClear, kMessageList);
  // In the old-type form, number 0, 0 stands for all messages.
  c.old = [] { return OldCommand {kOldDeleteMessage, Bytes {0, 0}}; };
  return c;
}

}  // namespace termlink::commands
