#include "sim/termsim/options.h"

#include <charconv>
#include <set>

#include "sim/tcp_endpoint.h"

namespace velsim::termsim {

namespace {

std::optional<unsigned> number(std::string_view text) {
  unsigned value = 0;
  const auto end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

Generation generation(std::string_view text, std::string_view context) {
  if (text == "new") return Generation::NewType;
  if (text == "old") return Generation::OldType;
  throw UsageError("terminal kind must be 'new' or 'old', not '" + std::string(text) + "' in '" +
                   std::string(context) + "'");
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// "new:1,old:2"
std::vector<SerialTerminalOption> serial_line(std::string_view text) {
  std::vector<SerialTerminalOption> terminals;
  std::set<unsigned> numbers;
  for (const auto item : split(text, ',')) {
    const auto colon = item.find(':');
    if (colon == std::string_view::npos) {
      throw UsageError("serial terminal must be KIND:NUMBER, not '" + std::string(item) + "'");
    }
    const auto machine = number(item.substr(colon + 1));
    if (!machine || *machine < 1 || *machine > 255) {
      throw UsageError("machine number must be 1..255 in '" + std::string(item) + "'");
    }
    if (!numbers.insert(*machine).second) {
      throw UsageError("machine number " + std::to_string(*machine) + " appears twice in '" + std::string(text) +
                       "'");
    }
    terminals.push_back({generation(item.substr(0, colon), item), static_cast<std::uint8_t>(*machine)});
  }
  return terminals;
}

// "127.0.0.2=new"
LanTerminalOption lan_endpoint(std::string_view text) {
  const auto equals = text.find('=');
  if (equals == std::string_view::npos) {
    throw UsageError("LAN terminal must be ADDRESS=KIND, not '" + std::string(text) + "'");
  }
  const auto address = text.substr(0, equals);
  if (!is_loopback_address(address)) {
    throw UsageError("LAN address must lie in 127.0.0.0/8, not '" + std::string(address) + "'");
  }
  return {std::string(address), generation(text.substr(equals + 1), text)};
}

unsigned seconds(std::string_view text) {
  const auto value = number(text);
  if (!value || *value == 0) {
    throw UsageError("--seconds needs a positive whole number, not '" + std::string(text) + "'");
  }
  return *value;
}

}  // namespace

Options parse_options(std::span<const std::string_view> args) {
  Options options;
  std::set<std::string> addresses;
  for (std::size_t i = 0; i < args.size(); ++i) {
    auto name = args[i];
    std::optional<std::string_view> inline_value;
    if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string_view::npos) {
      inline_value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    const auto value = [&]() -> std::string_view {
      if (inline_value) return *inline_value;
      if (i + 1 >= args.size()) throw UsageError(std::string(name) + " needs a value");
      return args[++i];
    };
    if (name == "--serial") {
      options.serial_lines.push_back(serial_line(value()));
    } else if (name == "--lan") {
      options.lan_endpoints.push_back(lan_endpoint(value()));
      if (!addresses.insert(options.lan_endpoints.back().address).second) {
        throw UsageError("LAN address " + options.lan_endpoints.back().address + " given twice");
      }
    } else if (name == "--ports-ini") {
      options.ports_ini = std::string(value());
    } else if (name == "--seconds") {
      options.seconds = seconds(value());
    } else if (name == "--quiet" && !inline_value) {
      options.quiet = true;
    } else if ((name == "--help" || name == "-h") && !inline_value) {
      options.help = true;
    } else {
      throw UsageError("unknown argument '" + std::string(args[i]) + "'");
    }
  }
  if (!options.help && options.serial_lines.empty() && options.lan_endpoints.empty()) {
    throw UsageError("give at least one --serial or --lan");
  }
  return options;
}

std::string usage() {
  return "usage: termsim [--serial KIND:NUMBER[,KIND:NUMBER...]]... [--lan ADDRESS=KIND]...\n"
         "               [--ports-ini FILE] [--seconds N] [--quiet]\n"
         "  KIND is new or old; NUMBER is the machine number 1..255 on that serial line.\n"
         "  Each --serial opens one pseudo-terminal line (COM1, COM2, ... in order);\n"
         "  each --lan listens on ADDRESS:1024, ADDRESS within 127.0.0.0/8.\n"
         "  --ports-ini FILE  write the [Ports] section mapping COMn to the line devices\n"
         "  --seconds N       stop after N seconds instead of waiting for SIGINT/SIGTERM\n"
         "  --quiet           do not report skipped or refused bytes on stderr\n";
}

}  // namespace velsim::termsim
