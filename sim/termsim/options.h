// Command line of termsim.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sim/card_terminal.h"

namespace velsim::termsim {

struct SerialTerminalOption {
  Generation generation = Generation::NewType;
  std::uint8_t machine_number = 1;
  friend bool operator==(const SerialTerminalOption&, const SerialTerminalOption&) = default;
};

struct LanTerminalOption {
  std::string address;
  Generation generation = Generation::NewType;
  friend bool operator==(const LanTerminalOption&, const LanTerminalOption&) = default;
};

struct Options {
  std::vector<std::vector<SerialTerminalOption>> serial_lines;  // COM1, COM2, ... in this order
  std::vector<LanTerminalOption> lan_endpoints;
  std::optional<std::string> ports_ini;
  std::optional<unsigned> seconds;
  std::size_t records = 0;                 // punches generated for every terminal
  std::optional<std::string> record_file;  // punches stored in every terminal
  int card_length = 6;                     // old-type record form: 6 or 10
  unsigned pace_baud = 0;                  // serial lines paced at this rate; 0: not paced
  std::optional<unsigned> punch_every;     // seconds between live punches on every terminal
  std::optional<std::string> dump_json;    // state written here on SIGUSR1 and at the end
  bool quiet = false;
  bool help = false;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `args` without the program name. Throws UsageError.
Options parse_options(std::span<const std::string_view> args);

std::string usage();

}  // namespace velsim::termsim
