/*
 * Builds the dump text by string concatenation. terminal_state_json takes one snapshot and joins
 * its fields, using hex_map for settings and old command data and records_json for the record
 * store. terminals_json wraps one such object per (where, terminal) pair in a list document.
 */
#include "sim/card/state_json.h"

#include <cstdio>

#include "sim/core/json_text.h"

namespace velsim {

namespace {

// Writes a map as a JSON object, with each key made text by key_text and each byte value quoted as
// hex; an empty map gives {}.
template <typename Map, typename KeyText>
std::string hex_map(const Map& map, KeyText key_text) {
  std::string out = "{";
  for (const auto& [key, bytes] : map) {
    // Anything past the opening brace means an entry was already written, so a separator is needed
    // first.
    if (out.size() > 1) out += ", ";
    out += json_quoted(key_text(key)) + ": " + json_quoted(to_hex(bytes));
  }
  return out + "}";
}

std::string records_json(const RecordStore& store) {
  std::string out = "{\"old_card_length\": " + std::to_string(store.old_card_length) + ", \"stored\": [";
  for (std::size_t i = 0; i < store.records.size(); ++i) {
    const auto& r = store.records[i];
    // Each record goes on its own indented line.
    out += i == 0 ? "\n    " : ",\n    ";
    out += "{\"card\": " + std::to_string(r.punch.card) + ", \"time\": " + json_quoted(to_dump_text(r.punch.time)) +
           ", \"machine\": " + std::to_string(r.punch.machine) + ", \"flag\": " + std::to_string(r.punch.flag) +
           ", \"downloaded\": " + (r.downloaded ? "true" : "false") + "}";
  }
  return out + "]}";
}

}  // namespace

std::string terminal_state_json(const CardTerminal& terminal, std::string_view where) {
  // Every field below comes from this single snapshot.
  const auto s = terminal.snapshot();
  std::string runs = "[";
  // The same separator test as in hex_map, applied past the opening bracket.
  for (const auto code : s.old_commands_run) runs += (runs.size() > 1 ? ", " : "") + std::to_string(code);
  runs += "]";
  return "{\"where\": " + json_quoted(where) + ", \"generation\": " + json_quoted(to_string(terminal.generation())) +
         ", \"machine_number\": " + std::to_string(s.machine_number) +
         ",\n  \"clock\": " + json_quoted(to_dump_text(s.clock.now())) +
         ",\n  \"settings\": " +
         hex_map(s.settings, [](const SettingKey& k) { return std::to_string(k.sub) + "/" + std::to_string(k.param); }) +
         ",\n  \"old_command_data\": " + hex_map(s.old_command_data, [](std::uint8_t code) { return std::to_string(code); }) +
         ",\n  \"old_commands_run\": " + runs + ",\n  \"records\": " + records_json(s.records) + "}";
}

std::string terminals_json(const std::vector<std::pair<std::string, const CardTerminal*>>& terminals) {
  std::vector<std::string> entries;
  for (const auto& [where, terminal] : terminals) entries.push_back(terminal_state_json(*terminal, where));
  return json_list_document("terminals", entries);
}

}  // namespace velsim
