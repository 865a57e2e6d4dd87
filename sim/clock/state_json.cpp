/*
 * Renders one snapshot of a clock as JSON text by plain string concatenation. clock_state_json
 * copies the snapshot once and writes each field in turn. It hands records to records_json, string
 * lists to text_list, and settings, IC cards and card lists to their own JSON helpers. Every
 * string goes through json_quoted and every time through to_dump_text, so the clock field shows
 * the running time at the moment of the snapshot.
 */
#include "sim/clock/state_json.h"

#include <cstdio>
#include <vector>

#include "sim/core/json_text.h"

namespace velsim::clocks {

namespace {

// Joins quoted texts with ", ". The size check is true once anything follows the opening bracket,
// so the first item gets no separator and an empty list gives [].
std::string text_list(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (const auto& text : texts) out += (out.size() > 1 ? ", " : "") + json_quoted(text);
  return out + "]";
}

// Counts every stored and live record but lists only the unread ones, those from read_mark to the
// end of stored. For example, stored 120 with read_mark 16 lists 104 records. A read_mark at or
// past the end lists none.
std::string records_json(const ClockRecords& records) {
  std::string out = "{\"stored\": " + std::to_string(records.stored.size()) +
                    ", \"read_mark\": " + std::to_string(records.read_mark) +
                    ", \"live\": " + std::to_string(records.live.size()) + ", \"unread\": [";
  for (auto i = records.read_mark; i < records.stored.size(); ++i) {
    const auto& r = records.stored[i];
    // Each entry starts on its own indented line, with a comma before all but the first.
    out += i == records.read_mark ? "\n    " : ",\n    ";
    out += "{\"card\": " + json_quoted(field_text(r.card)) + ", \"time\": " + json_quoted(to_dump_text(r.time)) +
           ", \"state\": " + std::to_string(r.state) + "}";
  }
  return out + "]}";
}

}  // namespace

std::string clock_state_json(const ClockDevice& clock, std::string_view where) {
  // The snapshot is copied once, so every field in the text comes from the same moment.
  const auto s = clock.snapshot();
  return "{\"where\": " + json_quoted(where) + ", \"family\": \"clock\", \"id\": " + std::to_string(s.id) +
         ", \"model\": " + std::to_string(s.model.number) + ", \"reader_type\": " +
         std::to_string(s.model.reader_type) + ", \"version\": " + json_quoted(s.model.version) +
         ", \"checks_frames\": " + (s.checks_frames ? "true" : "false") +
         ",\n  \"clock\": " + json_quoted(to_dump_text(s.clock.now())) + ", \"baud\": " + std::to_string(s.baud) +
         ", \"test_mode\": " + (s.test_mode ? "true" : "false") +
         ",\n  \"records\": " + records_json(s.records) + ",\n  \"feedback\": " + text_list(s.feedback) +
         ",\n  \"consumption_terminal\": " + (s.consumption_terminal ? "true" : "false") +
         ", \"money_sum\": " + std::to_string(s.money_sum) + ", \"door_openings\": " + std::to_string(s.door_openings) +
         ",\n  \"settings\": " + settings_json(s.settings) + ",\n  \"ic_cards\": " + ic_cards_json(s.ic_cards) +
         ",\n  \"card_lists\": " + card_lists_json(s.card_lists) + ",\n  \"commands_run\": " + text_list(s.commands_run) + "}";
}

}  // namespace velsim::clocks
