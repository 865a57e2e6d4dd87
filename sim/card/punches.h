// Where a simulated terminal's punches come from: generated in bulk, read
// from a record file, or punched now on the terminal's clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <vector>

#include "sim/card/card_terminal.h"

namespace velsim {

// `count` punches for machine `machine`, the same for the same arguments:
// cards 10000-59999 (they fit every record form), one punch every 61
// seconds from 2015-03-02 07:00:00 (old-type records keep years up to 2015),
// flag 0.
std::vector<PunchRecord> generate_punches(std::size_t count, std::uint8_t machine);

// A record file has one punch a line, fields separated by blanks:
//
//   CARD  YYYY-MM-DD  HH:MM[:SS]  [MACHINE  [FLAG]]
//
// CARD 0-4294967295; MACHINE 0-255, or "-" (and when left out) for the
// storing terminal's own number; FLAG 0-255, decimal or 0x-hexadecimal
// (default 0). Blank lines and lines starting with '#' are skipped.
struct RecordFileEntry {
  PunchRecord punch;
  bool own_machine = false;  // take the storing terminal's machine number
};

class RecordFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws RecordFileError naming the line of the first mistake.
std::vector<RecordFileEntry> read_record_file(std::istream& in);

// Adds the entries to the terminal's records, in order.
void store_punches(CardTerminal& terminal, const std::vector<RecordFileEntry>& entries);
void store_punches(CardTerminal& terminal, const std::vector<PunchRecord>& punches);

// A punch on the terminal now, by its own clock and machine number.
void punch_now(CardTerminal& terminal, std::uint32_t card, std::uint8_t flag = 0);

}  // namespace velsim
