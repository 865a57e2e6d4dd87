// Panel control, counters and clock: resets and clears, the counts and
// capacities, version, mode, and the clock.
#include <algorithm>
#include <array>

#include "sim/panel/command_handlers.h"

namespace velsim::panels::handlers {

namespace {

std::size_t transactions(const PanelState& s) {
  return static_cast<std::size_t>(std::count_if(s.records.begin(), s.records.end(), [](const Record& r) {
    return r.kind == Record::Kind::Transaction;
  }));
}

// The four-digit field of the unread counts holds at most this.
constexpr std::size_t kMostEventsShown = 9999;

}  // namespace

HandlerResult poll(PanelState& s, ByteView) { return reply(wire::kPoll, {s.poll_state}); }

HandlerResult clear_holidays(PanelState& s, ByteView d) {
  s.holidays.clear();
  s.holiday_pointer = 0;
  return store(s, wire::kClearHolidays, d);
}
HandlerResult delete_transactions(PanelState& s, ByteView d) {
  s.records.clear();
  s.read_pointer = 0;
  return store(s, wire::kDeleteTransactions, d);
}
HandlerResult delete_cards(PanelState& s, ByteView d) {
  s.cards.clear();
  s.expiry.clear();
  return store(s, wire::kDeleteCards, d);
}

HandlerResult transaction_count(PanelState& s, ByteView) { return reply(wire::kTransactionCount, word(transactions(s))); }
HandlerResult card_count(PanelState& s, ByteView) { return reply(wire::kCardCount, word(s.cards.size())); }
HandlerResult transaction_capacity(PanelState& s, ByteView) {
  return reply(wire::kTransactionCapacity, word(s.transaction_capacity));
}
HandlerResult card_capacity(PanelState& s, ByteView) { return reply(wire::kCardCapacity, word(s.card_capacity)); }

// Transactions not yet read by the single read, then the events stored (at
// most 9999), or the second value a test put in its place.
HandlerResult unread_counts(PanelState& s, ByteView) {
  std::size_t unread = 0;
  std::size_t events = 0;
  for (std::size_t i = 0; i < s.records.size(); ++i) {
    if (s.records[i].kind == Record::Kind::Event) {
      ++events;
    } else if (i >= s.read_pointer) {
      ++unread;
    }
  }
  Bytes data = word(unread);
  append(data, word(s.unread_counts_second ? *s.unread_counts_second : std::min(events, kMostEventsShown)));
  return reply(wire::kUnreadCounts, data);
}

HandlerResult read_relay_time(PanelState& s, ByteView) { return reply(wire::kReadDoorRelayTime, {s.door_relay_time}); }
HandlerResult read_open_time(PanelState& s, ByteView) { return reply(wire::kReadDoorOpenTime, {s.door_open_time[0]}); }
HandlerResult read_adjust(PanelState& s, ByteView) { return reply(wire::kReadAdjust, {s.adjust}); }
HandlerResult read_version(PanelState& s, ByteView) { return reply(wire::kVersion, {s.version}); }
HandlerResult read_mode(PanelState& s, ByteView) {
  s.awaited = AwaitedAck::Mode;
  return reply(wire::kMode, {s.mode});
}

HandlerResult read_time(PanelState& s, ByteView) {
  const auto t = s.clock.now();
  return reply(wire::kReadTime, {to_bcd(t.year % 100), to_bcd(t.month), to_bcd(t.day),
                                 static_cast<std::uint8_t>(t.weekday), to_bcd(t.hour), to_bcd(t.minute),
                                 to_bcd(t.second)});
}

// A date that does not exist (or a weekday above 6) is refused with 0xFA;
// the weekday is taken as sent, not checked against the date.
HandlerResult set_time(PanelState& s, ByteView d) {
  std::array<int, 7> v{};
  for (std::size_t i = 0; i < 7; ++i) v[i] = from_bcd(d[i]);
  const DateTime t{2000 + v[0], v[1], v[2], v[4], v[5], v[6], v[3]};
  if (std::find(v.begin(), v.end(), -1) != v.end() || !is_valid(t)) return rejected();
  s.clock.set(t);
  return store(s, wire::kSetTime, d);
}

}  // namespace velsim::panels::handlers
