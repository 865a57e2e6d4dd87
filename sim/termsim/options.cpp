/*
 * Turns termsim's argument list into Options, checking each value as it is read and throwing
 * UsageError at the first mistake. device() splits each device text into family and terminal. The
 * family then judges the terminal through serial_device_address or check_lan_device, so
 * family-specific syntax errors appear at parse time. The devices of one --serial must share one
 * family and have distinct addresses, and --lan addresses must be loopback and distinct across the
 * whole command line. Value options take "--name value" or "--name=value"; the flags refuse the
 * inline form.
 */
#include "sim/termsim/options.h"

#include <charconv>
#include <set>

#include "sim/core/tcp_transport.h"
#include "sim/termsim/family.h"

namespace velsim::termsim {

namespace {

std::optional<unsigned> number(std::string_view text) {
  unsigned value = 0;
  const auto end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must be consumed, so "12x" and "" are refused. For an unsigned target,
  // from_chars accepts no sign, so "-1" is refused; a value beyond the range of unsigned gives an
  // error code and is refused as well.
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// Empty parts are kept: "a,,b" gives "a", "", "b", and "" gives one empty part. An empty device
// therefore reaches the family checks instead of being dropped.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// "card:new:1" or, in the default family, "new:1"; a family's name alone
// leaves the terminal to the family ("zx47v" on a LAN endpoint).
DeviceOption device(std::string_view text, const FamilyRegistry& families) {
  // The whole text matching a family name is tested first, so "zx47v" alone becomes that family
  // with an empty terminal text rather than a default-family terminal named "zx47v".
  if (families.find(text)) return {std::string(text), std::string()};
  const auto colon = text.find(':');
  if (colon != std::string_view::npos) {
    const auto family = text.substr(0, colon);
    // The text before the first colon counts as a family only when it is registered; in "new:1",
    // "new" is not a family, so the text falls through.
    if (families.find(family)) return {std::string(family), std::string(text.substr(colon + 1))};
  }
  // Any text naming no family goes whole to the default family, for example "new:1".
  return {std::string(families.default_family().name()), std::string(text)};
}

// "new:1,old:2"
std::vector<DeviceOption> serial_line(std::string_view text, const FamilyRegistry& families) {
  std::vector<DeviceOption> devices;
  std::set<unsigned> addresses;
  for (const auto item : split(text, ',')) {
    devices.push_back(device(item, families));
    // The device's own family computes the address, and it may throw here for a malformed terminal
    // (the panel family does). This happens before the family comparison.
    const auto address = families.find(devices.back().family)->serial_device_address(devices.back().text);
    // The first device is compared with itself, so only a later device of another family is
    // refused.
    if (devices.back().family != devices.front().family) {
      throw UsageError("the devices of one serial line are of one family, not so in '" + std::string(text) + "'");
    }
    // A repeated address fails to insert. For example, "panel:1,panel:old:1" gives address 1 twice
    // and is refused.
    if (!addresses.insert(address).second) {
      throw UsageError("address " + std::to_string(address) + " appears twice in '" + std::string(text) + "'");
    }
  }
  return devices;
}

// "127.0.0.2=new"
LanOption lan_endpoint(std::string_view text, const FamilyRegistry& families) {
  const auto equals = text.find('=');
  if (equals == std::string_view::npos) {
    throw UsageError("LAN device must be ADDRESS=[FAMILY:]KIND, not '" + std::string(text) + "'");
  }
  const auto address = text.substr(0, equals);
  // The address is checked before the device text is parsed, so a non-loopback address is reported
  // first.
  if (!is_loopback_address(address)) {
    throw UsageError("LAN address must lie in 127.0.0.0/8, not '" + std::string(address) + "'");
  }
  auto chosen = device(text.substr(equals + 1), families);
  // The family may refuse the device here; the panel family refuses every LAN device.
  families.find(chosen.family)->check_lan_device(chosen.text);
  return {std::string(address), std::move(chosen)};
}

unsigned positive(std::string_view name, std::string_view text) {
  const auto value = number(text);
  // Zero is refused along with text that is not a number.
  if (!value || *value == 0) {
    throw UsageError(std::string(name) + " needs a positive whole number, not '" + std::string(text) + "'");
  }
  return *value;
}

unsigned seconds(std::string_view text) { return positive("--seconds", text); }

std::size_t record_count(std::string_view text) {
  const auto value = number(text);
  // Unlike the positive options, --records accepts 0.
  if (!value) throw UsageError("--records needs a whole number, not '" + std::string(text) + "'");
  return *value;
}

int card_length(std::string_view text) {
  // Only the exact texts "6" and "10" are accepted; "06" or " 6" are refused.
  if (text == "6") return 6;
  if (text == "10") return 10;
  throw UsageError("--card-length must be 6 or 10, not '" + std::string(text) + "'");
}

unsigned baud(std::string_view text) {
  const auto value = positive("--pace", text);
  // The range is checked after positivity, so "0" gets the positive-number message and "200" gets
  // the baud-range message.
  if (value < 300 || value > 921600) {
    throw UsageError("--pace needs a baud rate 300..921600, not '" + std::string(text) + "'");
  }
  return value;
}

}  // namespace

Options parse_options(std::span<const std::string_view> args) { return parse_options(args, builtin_families()); }

Options parse_options(std::span<const std::string_view> args, const FamilyRegistry& families) {
  Options options;
  // This set spans every --lan on the command line, whereas serial addresses are checked only
  // within one line.
  std::set<std::string> addresses;
  for (std::size_t i = 0; i < args.size(); ++i) {
    auto name = args[i];
    std::optional<std::string_view> inline_value;
    // Only arguments that start with "--" and contain '=' are split. "-h=x" stays whole and ends
    // as an unknown argument.
    if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string_view::npos) {
      inline_value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    // Without an inline value, the lambda takes the next argument and advances i, whatever that
    // argument looks like. "--dump-json --quiet" therefore dumps to a file named "--quiet".
    const auto value = [&]() -> std::string_view {
      if (inline_value) return *inline_value;
      if (i + 1 >= args.size()) throw UsageError(std::string(name) + " needs a value");
      return args[++i];
    };
    if (name == "--serial") {
      // Each --serial adds one line, in command-line order; that order gives the COM numbers.
      options.serial_lines.push_back(serial_line(value(), families));
    } else if (name == "--lan") {
      options.lan_endpoints.push_back(lan_endpoint(value(), families));
      if (!addresses.insert(options.lan_endpoints.back().address).second) {
        throw UsageError("LAN address " + options.lan_endpoints.back().address + " given twice");
      }
    } else if (name == "--ports-ini") {
      options.ports_ini = std::string(value());
    } else if (name == "--seconds") {
      // A repeated single-value option overrides the earlier one.
      options.seconds = seconds(value());
    } else if (name == "--records") {
      options.records = record_count(value());
    } else if (name == "--record-file") {
      options.record_file = std::string(value());
    } else if (name == "--card-length") {
      options.card_length = card_length(value());
    } else if (name == "--pace") {
      options.pace_baud = baud(value());
    } else if (name == "--punch-every") {
      options.punch_every = positive("--punch-every", value());
    } else if (name == "--dump-json") {
      options.dump_json = std::string(value());
    } else if (name == "--modem" && !inline_value) {
      options.modem = true;
    } else if (name == "--quiet" && !inline_value) {
      options.quiet = true;
    } else if ((name == "--help" || name == "-h") && !inline_value) {
      options.help = true;
    } else {
      // The message quotes the argument as written, including any "=value".
      throw UsageError("unknown argument '" + std::string(args[i]) + "'");
    }
  }
  // --help waives the device requirement, so "termsim --help" alone prints the usage.
  if (!options.help && options.serial_lines.empty() && options.lan_endpoints.empty()) {
    throw UsageError("give at least one --serial or --lan");
  }
  return options;
}

std::string usage() {
  return "usage: termsim [--serial DEVICE[,DEVICE...]]... [--lan ADDRESS=DEVICE]...\n"
         "               [--ports-ini FILE] [--seconds N] [--quiet]\n"
         "               [--records N] [--record-file FILE] [--card-length 6|10] [--pace BAUD]\n"
         "               [--punch-every SECONDS] [--dump-json FILE] [--modem]\n"
         "  DEVICE is [FAMILY:]TERMINAL; FAMILY card (the default) has TERMINAL KIND:NUMBER\n"
         "  on a serial line and KIND on a LAN endpoint: KIND is new or old, NUMBER the\n"
         "  machine number 1..255 on that serial line (e.g. new:1 or card:new:1). FAMILY clock\n"
         "  runs time clocks: TERMINAL is MODEL:ID[:rREADER][:vVERSION] (e.g. clock:547:1 or\n"
         "  clock:435:300:r1:v2.0; ID 1..65535, on a LAN endpoint optional), port 5005. FAMILY\n"
         "  panel runs access-control panels, serial only: TERMINAL is [old:|new:]ADDRESS\n"
         "  (ADDRESS 0..128; new, the packed-flag generation, by default), e.g. panel:1,panel:old:2.\n"
         "  FAMILY zx47v runs fingerprint terminals: TERMINAL is MACHINE[:MODEL] on a serial line\n"
         "  and [MODEL] on a LAN endpoint (port 5005), MODEL 101, 102, 201, 202 (the default) or\n"
         "  0xCODE, e.g. zx47v:1,zx47v:2:101 or --lan 127.0.0.5=zx47v.\n"
         "  FAMILY zx30p runs ZX30P fingerprint terminals: TERMINAL is MACHINE[:KIND] on a serial\n"
         "  line and [KIND] on a LAN endpoint (port 5005), KIND 1..4 (3 by default),\n"
         "  e.g. zx30p:1,zx30p:2:4 or --lan 127.0.0.6=zx30p:1.\n"
         "  Each --serial opens one pseudo-terminal line (COM1, COM2, ... in order);\n"
         "  each --lan listens on ADDRESS (within 127.0.0.0/8) at its family's port, 1024 for card.\n"
         "  --ports-ini FILE  write the [Ports] section mapping COMn to the line devices\n"
         "  --seconds N       stop after N seconds instead of waiting for SIGINT/SIGTERM\n"
         "  --quiet           do not report skipped or refused bytes on stderr\n"
         "  --records N       store N generated punches in every terminal (the same every run)\n"
         "  --record-file FILE  store the punches of FILE in every terminal; one a line:\n"
         "                    CARD YYYY-MM-DD HH:MM[:SS] [MACHINE|- [FLAG]]   ('#' starts a comment)\n"
         "  --card-length L   old-type terminals keep 6-byte (L=6) or 8-byte (L=10) records\n"
         "  --pace BAUD       serial lines take the wire time of every byte at BAUD\n"
         "  --punch-every S   every terminal records a punch every S seconds\n"
         "  --dump-json FILE  write every terminal's state to FILE on SIGUSR1 and when stopping\n"
         "  --modem           put a dial-up modem in front of every panel or fingerprint line\n";
}

}  // namespace velsim::termsim
