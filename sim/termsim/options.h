// Command line of termsim. Devices are named FAMILY:TERMINAL, the family being
// optional (the first registered family, card terminals, by default); each
// family checks its own TERMINAL text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>


namespace velsim::termsim {

class FamilyRegistry;

// One device as the command line names it: "new:1" on a serial line is
// {"card", "new:1"}, "card:new:1" the same.
struct DeviceOption {
  std::string family;
  std::string text;
  friend bool operator==(const DeviceOption&, const DeviceOption&) = default;
};

struct LanOption {
  std::string address;
  DeviceOption device;
  friend bool operator==(const LanOption&, const LanOption&) = default;
};

struct Options {
  std::vector<std::vector<DeviceOption>> serial_lines;  // COM1, COM2, ... in this order
  std::vector<LanOption> lan_endpoints;
  std::optional<std::string> ports_ini;
  std::optional<unsigned> seconds;
  std::size_t records = 0;                 // punches generated for every terminal
  std::optional<std::string> record_file;  // punches stored in every terminal
  int card_length = 6;                     // old-type record form: 6 or 10
  unsigned pace_baud = 0;                  // serial lines paced at this rate; 0: not paced
  std::optional<unsigned> punch_every;     // seconds between live punches on every terminal
  std::optional<std::string> dump_json;    // state written here on SIGUSR1 and at the end
  bool modem = false;                      // a modem in front of every panel line
  bool quiet = false;
  bool help = false;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `args` without the program name; devices are checked by the families of
// `families` (builtin_families() when not given). Throws UsageError.
Options parse_options(std::span<const std::string_view> args);
Options parse_options(std::span<const std::string_view> args, const FamilyRegistry& families);

std::string usage();

}  // namespace velsim::termsim
