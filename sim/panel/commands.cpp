#include "sim/panel/commands.h"

#include <algorithm>
#include <array>

#include "sim/panel/wire.h"

namespace velsim::panels {

namespace {

using std::uint8_t;
using Result = std::optional<Answer>;

Answer accepted() { return Answer{wire::kAccepted, {}}; }
Answer rejected() { return Answer{wire::kRejected, {}}; }
Answer nothing_left() { return Answer{wire::kNothingLeft, {}}; }
Answer reply(uint8_t command, Bytes data) { return Answer{command, std::move(data)}; }
Bytes word(std::size_t value) {
  const auto v = static_cast<unsigned>(std::min<std::size_t>(value, 0xFFFF));
  return {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v & 0xFF)};
}

std::uint16_t card_number(ByteView d, std::size_t at) { return static_cast<std::uint16_t>(d[at] << 8 | d[at + 1]); }
CardKey key_at(ByteView d) { return card_key(d[0], card_number(d, 1)); }

// Flags sent as characters '0'/'1' (older panel) or packed in one byte (newer).
std::vector<bool> flags_of(const PanelState& s, ByteView d, std::size_t count) {
  std::vector<bool> flags;
  if (s.generation == Generation::Older) {
    for (const auto c : d) flags.push_back(c == '1');
  } else {
    for (std::size_t bit = 0; bit < count; ++bit) flags.push_back((d[0] >> bit) & 1);
  }
  return flags;
}

Result store(PanelState& s, uint8_t command, ByteView d) {
  s.settings[command] = Bytes(d.begin(), d.end());
  return accepted();
}

template <uint8_t Command>
Result plain_setting(PanelState& s, ByteView d) { return store(s, Command, d); }

template <uint8_t Command>
Result reset(PanelState& s, ByteView d) {
  ++s.resets;
  if (Command == wire::kResetPanel) s.reset_mode = d[0];
  return store(s, Command, d);
}

Result poll(PanelState& s, ByteView) { return reply(wire::kPoll, {s.poll_state}); }

Result ack(PanelState& s, bool good) {
  switch (s.awaited) {
    case AwaitedAck::Record:
      if (good) s.read_pointer = s.awaited_record + 1;
      break;
    case AwaitedAck::Holiday:
      if (good) ++s.holiday_pointer;
      break;
    case AwaitedAck::Mode:
    case AwaitedAck::None:
      break;
  }
  s.awaited = AwaitedAck::None;
  return std::nullopt;
}
Result ack_good(PanelState& s, ByteView) { return ack(s, true); }
Result ack_bad(PanelState& s, ByteView) { return ack(s, false); }

std::size_t transactions(const PanelState& s) {
  return static_cast<std::size_t>(std::count_if(s.records.begin(), s.records.end(), [](const Record& r) {
    return r.kind == Record::Kind::Transaction;
  }));
}

Result clear_holidays(PanelState& s, ByteView d) {
  s.holidays.clear();
  s.holiday_pointer = 0;
  return store(s, wire::kClearHolidays, d);
}
Result delete_transactions(PanelState& s, ByteView d) {
  s.records.clear();
  s.read_pointer = 0;
  return store(s, wire::kDeleteTransactions, d);
}
Result delete_cards(PanelState& s, ByteView d) {
  s.cards.clear();
  s.expiry.clear();
  return store(s, wire::kDeleteCards, d);
}

Result transaction_count(PanelState& s, ByteView) { return reply(wire::kTransactionCount, word(transactions(s))); }
Result card_count(PanelState& s, ByteView) { return reply(wire::kCardCount, word(s.cards.size())); }
Result transaction_capacity(PanelState& s, ByteView) {
  return reply(wire::kTransactionCapacity, word(s.transaction_capacity));
}
Result card_capacity(PanelState& s, ByteView) { return reply(wire::kCardCapacity, word(s.card_capacity)); }
// Transactions not yet read by the single read, then the events stored (at most 9999).
Result unread_counts(PanelState& s, ByteView) {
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
  append(data, word(std::min<std::size_t>(events, 9999)));
  return reply(wire::kUnreadCounts, data);
}
Result read_relay_time(PanelState& s, ByteView) { return reply(wire::kReadDoorRelayTime, {s.door_relay_time}); }
Result read_open_time(PanelState& s, ByteView) { return reply(wire::kReadDoorOpenTime, {s.door_open_time[0]}); }
Result read_adjust(PanelState& s, ByteView) { return reply(wire::kReadAdjust, {s.adjust}); }
Result read_version(PanelState& s, ByteView) { return reply(wire::kVersion, {s.version}); }
Result read_mode(PanelState& s, ByteView) {
  s.awaited = AwaitedAck::Mode;
  return reply(wire::kMode, {s.mode});
}

Result read_time(PanelState& s, ByteView) {
  const auto t = s.clock.now();
  return reply(wire::kReadTime, {to_bcd(t.year % 100), to_bcd(t.month), to_bcd(t.day),
                                 static_cast<uint8_t>(t.weekday), to_bcd(t.hour), to_bcd(t.minute),
                                 to_bcd(t.second)});
}

Result set_time(PanelState& s, ByteView d) {
  std::array<int, 7> v{};
  for (std::size_t i = 0; i < 7; ++i) v[i] = from_bcd(d[i]);
  const DateTime t{2000 + v[0], v[1], v[2], v[4], v[5], v[6], v[3]};
  if (std::find(v.begin(), v.end(), -1) != v.end() || !is_valid(t)) return rejected();
  s.clock.set(t);
  return store(s, wire::kSetTime, d);
}

// Above the panel's capacity the panel keeps its largest and answers 0xF8.
inline constexpr std::uint16_t kMostCards = 20000;
Result set_card_capacity(PanelState& s, ByteView d) {
  const auto wanted = card_number(d, 0);
  s.settings[wire::kSetCardCapacity] = Bytes(d.begin(), d.end());
  s.card_capacity = std::min(wanted, kMostCards);
  return wanted > kMostCards ? Answer{wire::kOverCapacity, {}} : accepted();
}
Result set_relay_time(PanelState& s, ByteView d) {
  s.door_relay_time = d[0];
  return store(s, wire::kSetDoorRelayTime, d);
}
Result set_open_time(PanelState& s, ByteView d) {
  s.door_open_time = {d[0], d[1]};
  return store(s, wire::kSetDoorOpenTime, d);
}
Result set_adjust(PanelState& s, ByteView d) {
  s.adjust = d[0];
  return store(s, wire::kSetAdjust, d);
}
Result read_auto_open(PanelState& s, ByteView) {
  const auto found = s.settings.find(wire::kSetAutoOpen);
  return reply(wire::kReadAutoOpen, found == s.settings.end() ? Bytes{'0', 0, 0} : found->second);
}
Result interface(PanelState& s, ByteView d) {
  s.interface_flags = flags_of(s, d, 2);
  return store(s, wire::kInterface, d);
}
Result buzzer(PanelState& s, ByteView d) {
  s.buzzer_flags = flags_of(s, d, 4);
  return store(s, wire::kBuzzer, d);
}
Result alarm_inputs(PanelState& s, ByteView d) {
  s.alarm_flags = flags_of(s, d, 7);
  return store(s, wire::kAlarmInputs, d);
}
Result read_facility(PanelState& s, ByteView) {
  const auto found = s.settings.find(wire::kSetFacility);
  return reply(wire::kReadFacility, found == s.settings.end() ? Bytes{'0', 0, 0, 0, 0, 0, 0, 0, 0, 0} : found->second);
}

Result send_card(PanelState& s, ByteView d) {
  s.cards[key_at(d)] = StoredCard{{d[3], d[4]}, d[5]};
  return accepted();
}
Result delete_card(PanelState& s, ByteView d) {
  s.cards.erase(key_at(d));
  return accepted();
}
Result read_card(PanelState& s, ByteView d) {
  const auto found = s.cards.find(key_at(d));
  if (found == s.cards.end()) return nothing_left();
  return reply(wire::kReadCard, {d[0], d[1], d[2], found->second.pin[0], found->second.pin[1],
                                 found->second.card_class});
}
Result send_expiry(PanelState& s, ByteView d) {
  s.expiry[key_at(d)] = {d[3], d[4], d[5]};
  return accepted();
}
Result read_expiry(PanelState& s, ByteView d) {
  const auto found = s.expiry.find(key_at(d));
  if (found == s.expiry.end()) return nothing_left();
  return reply(wire::kReadExpiry, {d[0], d[1], d[2], found->second[0], found->second[1], found->second[2]});
}
Result delete_expiry(PanelState& s, ByteView d) {
  s.expiry.erase(key_at(d));
  return accepted();
}

Result set_time_zone(PanelState& s, ByteView d) {
  s.time_zones[{d[0], d[1]}] = Bytes(d.begin() + 2, d.end());
  return accepted();
}
Result read_time_zone(PanelState& s, ByteView d) {
  const auto found = s.time_zones.find({d[0], d[1]});
  if (found == s.time_zones.end()) return nothing_left();
  Bytes data{d[0], d[1]};
  append(data, found->second);
  return reply(wire::kReadTimeZone, data);
}
Result set_special_zone(PanelState& s, ByteView d) {
  s.special_zones[{d[0], d[1]}] = Bytes(d.begin() + 2, d.end());
  return accepted();
}
Result set_holiday(PanelState& s, ByteView d) {
  s.holidays.push_back({d[0], d[1]});
  return accepted();
}
// The entry at the holiday pointer; the host's acknowledgement moves past
// it. After "nothing left" the next read starts the list again.
Result read_holiday(PanelState& s, ByteView) {
  if (s.holiday_pointer >= s.holidays.size()) {
    s.holiday_pointer = 0;
    s.awaited = AwaitedAck::None;
    return nothing_left();
  }
  s.awaited = AwaitedAck::Holiday;
  const auto& h = s.holidays[s.holiday_pointer];
  return reply(wire::kReadHoliday, {h[0], h[1]});
}

Result change_key(PanelState& s, ByteView d) {
  std::array<uint8_t, 6> key{};
  std::copy(d.begin() + 1, d.end(), key.begin());
  s.keys[d[0]] = key;
  return accepted();
}
Result alarm_pins(PanelState& s, ByteView d) {
  s.alarm_pins.clear();
  for (std::size_t at = 0; at + 2 < d.size(); at += 2) {
    s.alarm_pins.push_back(Bytes(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at) + 2));
  }
  s.alarm_pin_flag = d.back();
  return accepted();
}

Result read_memory(PanelState& s, ByteView d) {
  if (d[1] > 30) return rejected();
  Bytes data;
  for (unsigned i = 0; i < d[1]; ++i) data.push_back(s.memory[(d[0] + i) & 0xFF]);
  return reply(wire::kReadMemory, data);
}
// The count travels as a number 1..9 or as its digit character.
Result read_ram(PanelState& s, ByteView d) {
  const unsigned count = d[2] >= '1' && d[2] <= '9' ? d[2] - '0' : d[2];
  if (count < 1 || count > 9) return rejected();
  Bytes data;
  const unsigned start = static_cast<unsigned>(d[0] << 8 | d[1]);
  for (unsigned i = 0; i < count; ++i) {
    const auto found = s.ram.find(static_cast<std::uint16_t>(start + i));
    data.push_back(found == s.ram.end() ? 0 : found->second);
  }
  return reply(wire::kReadRam, data);
}

// A bitmap frame: 16 bitmap bytes, a counter or block number, and (0xAE,
// 0xAB) the caller's value. Counter 0xFF closes the transfer.
Result bitmap_frame(PanelState& s, uint8_t command, ByteView d) {
  if (!s.open_transfer || s.open_transfer->command != command) {
    s.open_transfer.emplace();
    s.open_transfer->command = command;
  }
  auto& t = *s.open_transfer;
  if (d.size() > 17) t.value = d[17];
  t.counters.push_back(d[16]);
  if (d[16] == wire::kClosingFrame) {
    t.closed = true;
    s.transfers.push_back(std::move(t));
    s.open_transfer.reset();
  } else {
    t.frames.push_back(Bytes(d.begin(), d.begin() + 16));
  }
  return accepted();
}
Result text_line(PanelState& s, std::size_t line, ByteView d) {
  s.display_lines[line] = std::string(d.begin(), d.end());
  return accepted();
}
Result line1(PanelState& s, ByteView d) {
  return d.size() == 17 ? bitmap_frame(s, wire::kLine1, d) : text_line(s, 0, d);
}
Result line2(PanelState& s, ByteView d) { return text_line(s, 1, d); }
Result status_bitmap(PanelState& s, ByteView d) { return bitmap_frame(s, wire::kStatusBitmap, d); }
Result draw_bitmap(PanelState& s, ByteView d) { return bitmap_frame(s, wire::kDrawBitmap, d); }

// Without data: the transaction at the read pointer (events passed over),
// acknowledged by the host. With a record number: that record, no
// acknowledgement; an older panel keeps transactions only.
Result read_record(PanelState& s, ByteView d) {
  if (d.empty()) {
    for (std::size_t i = s.read_pointer; i < s.records.size(); ++i) {
      if (s.records[i].kind != Record::Kind::Transaction) continue;
      s.awaited = AwaitedAck::Record;
      s.awaited_record = i;
      return Answer{wire::kRecord, single_read_bytes(s.records[i]), true};
    }
    s.awaited = AwaitedAck::None;
    return nothing_left();
  }
  const std::size_t number = static_cast<std::size_t>(d[0] << 8 | d[1]);
  if (number >= s.records.size()) return nothing_left();
  const auto& r = s.records[number];
  if (r.kind == Record::Kind::Event) return Answer{wire::kEventRecord, event_bytes(r), true};
  if (s.generation == Generation::Older) return Answer{wire::kRecord, older_transaction_bytes(r), true};
  return Answer{wire::kRecord, transaction_bytes(r), true};
}

std::vector<Command> make_table() {
  return {
      {wire::kPoll, {0}, {0}, poll},
      {wire::kAccepted, {0}, {0}, ack_good},
      {wire::kRejected, {0}, {0}, ack_bad},
      {wire::kResetControl, {2}, {2}, reset<wire::kResetControl>},
      {wire::kResetAlarm, {0}, {0}, reset<wire::kResetAlarm>},
      {wire::kResetPanel, {1}, {1}, reset<wire::kResetPanel>},
      {wire::kOpenDoor, {0}, {0}, reset<wire::kOpenDoor>},
      {wire::kClearHolidays, {0}, {0}, clear_holidays},
      {wire::kDeleteTransactions, {0}, {0}, delete_transactions},
      {wire::kDeleteCards, {0}, {0}, delete_cards},
      {wire::kTransactionCount, {0}, {0}, transaction_count},
      {wire::kCardCount, {0}, {0}, card_count},
      {wire::kTransactionCapacity, {0}, {0}, transaction_capacity},
      {wire::kCardCapacity, {0}, {0}, card_capacity},
      {wire::kUnreadCounts, {0}, {0}, unread_counts},
      {wire::kReadDoorRelayTime, {0}, {0}, read_relay_time},
      {wire::kReadDoorOpenTime, {0}, {0}, read_open_time},
      {wire::kReadAdjust, {0}, {0}, read_adjust},
      {wire::kVersion, {0}, {0}, read_version},
      {wire::kMode, {0}, {0}, read_mode},
      {wire::kReadTime, {0}, {0}, read_time},
      {wire::kSetTime, {7}, {7}, set_time},
      {wire::kSetCardCapacity, {2}, {2}, set_card_capacity},
      {wire::kSetDoorRelayTime, {1}, {1}, set_relay_time},
      {wire::kSetDoorOpenTime, {2}, {2}, set_open_time},
      {wire::kSetDebounce, {2}, {2}, plain_setting<wire::kSetDebounce>},
      {wire::kSetAdjust, {1}, {1}, set_adjust},
      {wire::kSetAutoOpen, {3}, {3}, plain_setting<wire::kSetAutoOpen>},
      {wire::kReadAutoOpen, {0}, {0}, read_auto_open},
      {wire::kSetPasswordControl, {2}, {2}, plain_setting<wire::kSetPasswordControl>},
      {wire::kEnablePass, {2}, {2}, plain_setting<wire::kEnablePass>},
      {wire::kSetAntiPassback, {2}, {2}, plain_setting<wire::kSetAntiPassback>},
      {wire::kInterface, {1}, {1}, interface},
      {wire::kBuzzer, {4}, {1}, buzzer},
      {wire::kAlarmInputs, {7}, {1}, alarm_inputs},
      {wire::kSetPlid, {3}, {3}, plain_setting<wire::kSetPlid>},
      {wire::kSetWiegand, {5}, {5}, plain_setting<wire::kSetWiegand>},
      {wire::kSetFacility, {10}, {10}, plain_setting<wire::kSetFacility>},
      {wire::kReadFacility, {0}, {0}, read_facility},
      {wire::kSendCard, {6}, {6}, send_card},
      {wire::kDeleteCard, {3}, {3}, delete_card},
      {wire::kReadCard, {3}, {3}, read_card},
      {wire::kSendExpiry, {6}, {6}, send_expiry},
      {wire::kReadExpiry, {3}, {3}, read_expiry},
      {wire::kDeleteExpiry, {3}, {3}, delete_expiry},
      {wire::kSetTimeZone, {18}, {18}, set_time_zone},
      {wire::kReadTimeZone, {2}, {2}, read_time_zone},
      {wire::kSetSpecialZone, {10}, {10}, set_special_zone},
      {wire::kSetHoliday, {2}, {2}, set_holiday},
      {wire::kReadHoliday, {0}, {0}, read_holiday},
      {wire::kChangeKey, {7}, {7}, change_key},
      {wire::kAlarmPins, {3, 5}, {3, 5}, alarm_pins},
      {wire::kReadMemory, {2}, {2}, read_memory},
      {wire::kReadRam, {3}, {3}, read_ram},
      {wire::kLine1, {17, 20}, {17, 20}, line1},
      {wire::kLine2, {20}, {20}, line2},
      {wire::kStatusBitmap, {18}, {18}, status_bitmap},
      {wire::kDrawBitmap, {18}, {18}, draw_bitmap},
      {wire::kRecord, {0, 2}, {0, 2}, read_record},
  };
}

}  // namespace

const Command* find_command(std::uint8_t byte) {
  static const std::vector<Command> table = make_table();
  const auto found = std::find_if(table.begin(), table.end(), [&](const Command& c) { return c.byte == byte; });
  return found == table.end() ? nullptr : &*found;
}

}  // namespace velsim::panels
