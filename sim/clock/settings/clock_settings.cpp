/*
 * Writes ClockSettings as a JSON object for the state dump. Each map becomes a nested object whose
 * keys are turned into text by a small converter and whose values are always quoted strings. The
 * other fields are written as numbers, booleans or quoted strings.
 */
#include "sim/clock/settings/clock_settings.h"

#include "sim/core/json_text.h"

namespace velsim::clocks {

namespace {

// `key_text` turns a map key into the JSON key text. std::map iterates in key order, so the output
// is stable for equal settings.
template <typename Map, typename Key>
std::string object_of(const Map& map, Key key_text) {
  std::string out = "{";
  for (const auto& [key, value] : map) {
    // A size above 1 means an entry follows "{"; the first entry gives {"a": "x"}, and each later
    // one adds ", " first.
    out += (out.size() > 1 ? ", " : "") + json_quoted(key_text(key)) + ": " + json_quoted(value);
  }
  return out + "}";
}

std::string same(const std::string& key) { return key; }
std::string letter(char key) { return std::string(1, key); }
std::string number(unsigned key) { return std::to_string(key); }

}  // namespace

std::string settings_json(const ClockSettings& s) {
  // state_masks is written as a three-number array, and holidays as a single 80-character string.
  return "{\"values\": " + object_of(s.values, same) + ",\n    \"messages\": " + object_of(s.messages, same) +
         ",\n    \"notice_lines\": " + object_of(s.notice_lines, number) +
         ", \"notice_value\": " + std::to_string(s.notice_value) +
         ",\n    \"period_tables\": " + object_of(s.period_tables, letter) +
         ",\n    \"holidays\": " + json_quoted(s.holidays) +
         ",\n    \"right_tables\": " + object_of(s.right_tables, letter) + ",\n    \"state_masks\": [" +
         std::to_string(s.state_masks[0]) + ", " + std::to_string(s.state_masks[1]) + ", " +
         std::to_string(s.state_masks[2]) + "], \"door_flags\": " + std::to_string(s.door_flags) +
         ", \"locked\": " + (s.locked ? "true" : "false") + ", \"last_key\": " + std::to_string(s.last_key) +
         ", \"last_card\": " + json_quoted(s.last_card) + ", \"cjp_runs\": " + std::to_string(s.cjp_runs) +
         ", \"cjd_runs\": " + std::to_string(s.cjd_runs) + "}";
}

}  // namespace velsim::clocks
