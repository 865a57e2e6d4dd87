// What the host set on the clock: identity and client code, modes and
// values, messages and notices, manager card and codes, period tables and
// holidays, door and lock, right tables and state bits. Bells and timed
// periods live in the clock's memory (EEPROM and flash), where the host
// reads them back.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace velsim::clocks {

struct ClockSettings {
  // Values set by command and answered back, by their name in the value
  // table (e.g. "serial_number", "system_mode"), as the host wrote them.
  std::map<std::string, std::string> values;
  // Display messages as their 32 hex digits, by name ("normal", "welcome",
  // "first_window", "startup_model", "shown").
  std::map<std::string, std::string> messages;
  // Notice lines by number (01..), each 32 hex digits; the value the last
  // line carried (-1: none yet).
  std::map<unsigned, std::string> notice_lines;
  int notice_value = -1;
  // Period tables of the door controller by letter, the periods as sent
  // (40 "F" for an empty table).
  std::map<char, std::string> period_tables;
  // The 80 holiday characters ("CIP0" the first 40, "CIP1" the rest).
  std::string holidays = std::string(80, 'F');
  // Right tables by their letter, as sent.
  std::map<char, std::string> right_tables;
  // State bits set by "CNGC", by kind 0..2.
  std::array<std::uint32_t, 3> state_masks{};
  // Door flags of "EQ" (bits 0..3) and the lock state "ER" answers.
  unsigned door_flags = 0;
  bool locked = false;
  // The key last pressed (0..15) and the last card presented ("CANEW").
  unsigned last_key = 0;
  std::string last_card = "0000000000000000";
  // Initialisations run ("CJP", "CJD").
  unsigned cjp_runs = 0;
  unsigned cjd_runs = 0;
};

// The state as a JSON object for the state dump.
std::string settings_json(const ClockSettings& state);

}  // namespace velsim::clocks
