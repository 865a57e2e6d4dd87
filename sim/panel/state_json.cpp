/*
 * Renders one snapshot of a panel as a single JSON object built by string concatenation. Bytes
 * appear as quoted uppercase hex strings, maps and vectors go through list to become arrays, and
 * optional fields are written only when they are set. Every field comes from the same copy, taken
 * once at the start.
 */
#include "sim/panel/state_json.h"

#include <cstdio>

#include "sim/core/json_text.h"

namespace velsim::panels {

namespace {

// Two uppercase digits per byte, so {0x0A, 0xFF} gives "0AFF" and no bytes give an empty quoted
// string; the buffer holds two digits and the terminator.
std::string hex(ByteView bytes) {
  std::string text;
  char pair[3];
  for (const auto b : bytes) {
    std::snprintf(pair, sizeof pair, "%02X", b);
    text += pair;
  }
  return json_quoted(text);
}

// A single byte is also written as a quoted string, so 0x30 becomes "30" rather than a JSON
// number.
std::string hex_byte(std::uint8_t b) { return hex(ByteView(&b, 1)); }

template <typename Items, typename Each>
std::string list(const Items& items, Each each) {
  std::string text = "[";
  // The separator is chosen by the text's length: right after "[" the length is 1, so the first
  // item gets no comma.
  for (const auto& item : items) text += (text.size() > 1 ? ", " : "") + each(item);
  return text + "]";
}

std::string flags(const std::vector<bool>& values) {
  return list(values, [](bool b) { return std::string(b ? "true" : "false"); });
}

std::string record_json(const Record& r) {
  if (r.kind == Record::Kind::Event) {
    // Events carry no site or card, and their flag is cut to bit 0, as on the wire.
    return "{\"event\": " + hex_byte(r.code) + ", \"time\": " + json_quoted(to_dump_text(r.when)) +
           ", \"flag\": " + std::to_string(r.flag & 1) + "}";
  }
  return "{\"site\": " + std::to_string(r.site) + ", \"card\": " + std::to_string(r.card) +
         ", \"time\": " + json_quoted(to_dump_text(r.when)) + ", \"code\": " + hex_byte(r.code) +
         ", \"flag\": " + std::to_string(r.flag & 1) + "}";
}

// Splits the key back into site (high 16 bits) and card (low 16 bits): site 2 with card 1000 gives
// "2/1000".
std::string card_name(CardKey key) { return json_quoted(std::to_string(key >> 16) + "/" + std::to_string(key & 0xFFFF)); }

}  // namespace

std::string panel_state_json(const PanelDevice& panel, std::string_view where) {
  // Copies the state once, so the dump does not hold the panel while the string is built.
  const auto s = panel.snapshot();
  std::string j = "{\"line\": " + json_quoted(where) + ", \"address\": " + std::to_string(s.address) +
                  ", \"generation\": " + json_quoted(s.generation == Generation::Older ? "older" : "newer") +
                  ", \"time\": " + json_quoted(to_dump_text(s.clock.now())) + ", \"version\": " +
                  hex_byte(s.version) + ", \"mode\": " + hex_byte(s.mode) + ", \"poll_state\": " +
                  hex_byte(s.poll_state);
  // JSON object keys must be strings, and hex_byte's quoted output meets that; entries follow the
  // map's ascending command order.
  j += ", \"settings\": {";
  bool first = true;
  for (const auto& [command, bytes] : s.settings) {
    j += (first ? "" : ", ") + hex_byte(command) + ": " + hex(bytes);
    first = false;
  }
  j += "}, \"card_capacity\": " + std::to_string(s.card_capacity) +
       ", \"transaction_capacity\": " + std::to_string(s.transaction_capacity) +
       ", \"door_relay_time\": " + std::to_string(s.door_relay_time) + ", \"door_open_time\": " +
       hex(s.door_open_time) + ", \"adjust\": " + std::to_string(s.adjust) + ", \"resets\": " +
       std::to_string(s.resets) + (s.reset_mode ? ", \"reset_mode\": " + std::to_string(*s.reset_mode) : std::string()) +
       ", \"interface_flags\": " + flags(s.interface_flags) + ", \"buzzer_flags\": " + flags(s.buzzer_flags) +
       ", \"alarm_flags\": " + flags(s.alarm_flags);
  // Cards come in map order, sorted by site and then by card.
  j += ", \"cards\": " + list(s.cards, [](const auto& c) {
         return "{\"card\": " + card_name(c.first) + ", \"pin\": " + hex(c.second.pin) +
                ", \"class\": " + hex_byte(c.second.card_class) + "}";
       });
  j += ", \"expiry\": " + list(s.expiry, [](const auto& e) {
         return "{\"card\": " + card_name(e.first) + ", \"date\": " + hex(e.second) + "}";
       });
  j += ", \"time_zones\": " + list(s.time_zones, [](const auto& z) {
         return "{\"zone\": " + std::to_string(z.first.first) + ", \"day\": " + std::to_string(z.first.second) +
                ", \"periods\": " + hex(z.second) + "}";
       });
  j += ", \"special_zones\": " + list(s.special_zones, [](const auto& z) {
         return "{\"mode\": " + std::to_string(z.first.first) + ", \"day\": " + std::to_string(z.first.second) +
                ", \"periods\": " + hex(z.second) + "}";
       });
  j += ", \"holidays\": " + list(s.holidays, [](const auto& h) { return hex(h); }) +
       ", \"holiday_pointer\": " + std::to_string(s.holiday_pointer);
  j += ", \"keys\": " + list(s.keys, [](const auto& k) {
         return "{\"key\": " + std::to_string(k.first) + ", \"bytes\": " + hex(k.second) + "}";
       });
  j += ", \"alarm_pins\": " + list(s.alarm_pins, [](const Bytes& p) { return hex(p); });
  if (s.alarm_pin_flag) j += ", \"alarm_pin_flag\": " + hex_byte(*s.alarm_pin_flag);
  j += ", \"display_lines\": " + list(s.display_lines, [](const std::string& l) { return json_quoted(l); });
  // Only the number of frames is written, not their bitmap bytes; value appears only for transfers
  // that have one.
  j += ", \"bitmap_transfers\": " + list(s.transfers, [](const BitmapTransfer& t) {
         return "{\"command\": " + hex_byte(t.command) + ", \"frames\": " + std::to_string(t.frames.size()) +
                ", \"counters\": " + hex(t.counters) +
                (t.value ? ", \"value\": " + std::to_string(*t.value) : std::string()) +
                ", \"closed\": " + (t.closed ? "true" : "false") + "}";
       });
  j += ", \"drawn_blocks\": " + list(s.drawn_blocks, [](const auto& b) {
         return "{\"block\": " + std::to_string(b.first) + ", \"bytes\": " + hex(b.second) + "}";
       });
  // record_json is passed directly as the per-item function.
  j += ", \"records\": " + list(s.records, record_json) + ", \"read_pointer\": " + std::to_string(s.read_pointer);
  if (s.unread_counts_second) j += ", \"unread_counts_second\": " + std::to_string(*s.unread_counts_second);
  return j + "}";
}

}  // namespace velsim::panels
