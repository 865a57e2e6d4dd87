/*
 * Carries out command 134 writes on the card, name and message lists and the bell table.
 * apply_roster_write first logs the end of a list's bulk transfer, then sends the write by param
 * to one handler per roster, and each handler switches on sub. A handler checks the payload size
 * for its sub and returns false to refuse. An unknown param gives no answer, so the caller can
 * store the write as an ordinary setting.
 */
#include "sim/card/roster_writes.h"

#include <algorithm>

namespace velsim {

namespace {

enum Sub : std::uint8_t { kClear = 0, kDelete = 1, kAdd = 2, kEnd = 3 };
enum Param : std::uint8_t { kCards = 9, kNames = 10, kMessages = 11, kBells = 15 };

constexpr std::size_t kCardSize = 4;
constexpr std::size_t kNameSize = 8;
constexpr std::size_t kScheduleSize = 9;
// The message payload before the text is kind, a 2-byte number, the card, the schedule and a
// text-length byte, 17 bytes in all.
constexpr std::size_t kMessageHeader = 1 + 2 + kCardSize + kScheduleSize + 1;

std::uint32_t be32(ByteView p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool card_list(Rosters& r, std::uint8_t sub, ByteView p) {
  switch (sub) {
    case kClear: r.cards.clear(); return true;
    case kDelete: if (p.size() != kCardSize) return false; r.cards.erase(be32(p)); return true;
    case kAdd: if (p.size() != kCardSize) return false; r.cards.insert(be32(p)); return true;
    default: return false;
  }
}

bool name_list(Rosters& r, std::uint8_t sub, ByteView p) {
  switch (sub) {
    case kClear: r.names.clear(); return true;
    case kDelete: if (p.size() != kCardSize) return false; r.names.erase(be32(p)); return true;
    case kAdd:
      if (p.size() != kCardSize + kNameSize) return false;
      r.names[be32(p)] = Bytes(p.begin() + kCardSize, p.end());
      return true;
    default: return false;
  }
}

// [kind, number (2), card (4), b, start m/d/h/mi, end m/d/h/mi, length, text]
std::optional<MessageEntry> message_from(ByteView p) {
  // The length byte is the last header byte, and the payload must hold exactly that many text
  // bytes, e.g. length 5 needs 22 bytes.
  if (p.size() < kMessageHeader || p.size() != kMessageHeader + p[kMessageHeader - 1]) return std::nullopt;
  MessageEntry m;
  m.kind = p[0];
  m.number = static_cast<std::uint16_t>((p[1] << 8) | p[2]);
  m.card = be32(p.subspan(3, kCardSize));
  // The schedule starts after kind, number and card, at offset 7.
  m.schedule.assign(p.begin() + 7, p.begin() + 7 + kScheduleSize);
  m.text.assign(p.begin() + kMessageHeader, p.end());
  return m;
}

// Deletion names the message's card (0: the public rows), or, when no
// message has that card, its number.
void delete_message(Rosters& r, std::uint32_t value) {
  auto by_card = [&](const MessageEntry& m) { return m.card == value; };
  auto by_number = [&](const MessageEntry& m) { return m.number == value; };
  auto& v = r.messages;
  if (std::any_of(v.begin(), v.end(), by_card)) v.erase(std::remove_if(v.begin(), v.end(), by_card), v.end());
  else v.erase(std::remove_if(v.begin(), v.end(), by_number), v.end());
}

bool message_list(Rosters& r, std::uint8_t sub, ByteView p) {
  switch (sub) {
    case kClear: r.messages.clear(); return true;
    case kDelete: if (p.size() != kCardSize) return false; delete_message(r, be32(p)); return true;
    case kAdd: {
      auto m = message_from(p);
      if (!m) return false;
      // Adding replaces earlier entries: a message with a card passes that card to delete_message,
      // and a public one (card 0) passes its number. The new entry is then appended at the end.
      delete_message(r, m->card == 0 ? m->number : m->card);
      r.messages.push_back(*m);
      return true;
    }
    default: return false;
  }
}

bool bells(Rosters& r, std::uint8_t sub, ByteView p) {
  switch (sub) {
    // Clearing the bells needs an empty payload, while the list clears ignore any payload.
    case kClear: if (!p.empty()) return false; r.bells.clear(); return true;
    case kDelete: if (p.size() != 1) return false; r.bells.erase(p[0]); return true;
    case kAdd:
      // The payload is bell index, hour 0-23 and minute 0-59; an entry already at that index is
      // overwritten.
      if (p.size() != 3 || p[1] > 23 || p[2] > 59) return false;
      r.bells[p[0]] = Bell{p[1], p[2]};
      return true;
    default: return false;
  }
}

}  // namespace

std::optional<bool> apply_roster_write(TerminalState& state, std::uint8_t sub, std::uint8_t param, ByteView p) {
  Rosters& r = state.rosters;
  const bool is_list = param == kCards || param == kNames || param == kMessages;
  // A transfer end is only logged, in order, and is accepted whatever the payload holds. For
  // bells, sub 3 reaches bells() and is refused.
  if (is_list && sub == kEnd) {
    r.transfers_ended.push_back(param);
    return true;
  }
  switch (param) {
    case kCards: return card_list(r, sub, p);
    case kNames: return name_list(r, sub, p);
    case kMessages: return message_list(r, sub, p);
    case kBells: return bells(r, sub, p);
    default: return std::nullopt;
  }
}

}  // namespace velsim
