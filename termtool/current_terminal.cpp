/*
 * Turns a list entry into the current terminal: select trims it, optionally upper-cases it, gets
 * its kind and fields from kindOf and splitEntry, and fills either the network address or the
 * serial machine and port. label and panelText read those fields back; trimmed, numberOr and
 * formatText are the small text helpers the tool's pages use.
 */
#include "termtool/current_terminal.h"

#include <cctype>
#include <charconv>
#include <cstdarg>
#include <cstdio>

#include "termtool/texts.h"

namespace termtool {

std::string trimmed(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  const auto end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// One leading '+' is allowed, then from_chars must consume every remaining character: " 12 " gives
// 12, while "12a", "", "+" and out-of-range values give fallback.
int numberOr(const std::string& text, int fallback) {
  const std::string t = trimmed(text);
  int value = 0;
  const char* first = t.data();
  if (!t.empty() && t[0] == '+') ++first;
  const auto [end, error] = std::from_chars(first, t.data() + t.size(), value);
  if (error != std::errc() || end != t.data() + t.size() || first == t.data() + t.size()) return fallback;
  return value;
}

std::string formatText(const char* pattern, ...) {
  char buffer[512];
  va_list args;
  va_start(args, pattern);
  // Results longer than 511 characters are cut off, since vsnprintf stops at the buffer size and
  // still ends the text with a terminator.
  std::vsnprintf(buffer, sizeof buffer, pattern, args);
  va_end(args);
  return buffer;
}

EntryKind CurrentTerminal::select(const std::string& text, bool capitals) {
  entry = trimmed(text);
  if (capitals) {
    for (auto& c : entry) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  const EntryKind kind = kindOf(entry);
  const EntryTexts fields = splitEntry(entry);
  if (kind == EntryKind::Lan) {
    // Everything up to the first "IP" and the next "-" goes; the address
    // runs to the following "-".
    std::string rest = entry.substr(entry.find("IP") + 2);
    const auto dash = rest.find('-');
    rest = dash == std::string::npos ? std::string() : rest.substr(dash + 1);
    ip = trimmed(rest.substr(0, rest.find('-')));
    lan = true;
  } else if (kind == EntryKind::Serial) {
    lan = false;
    machine = numberOr(fields.machine, 1);
    // The port field's first three characters are skipped before parsing, so a field of three
    // characters or fewer gives port 1.
    port = numberOr(fields.port.size() > 3 ? fields.port.substr(3) : std::string(), 1);
  }
  return kind;
}

std::string CurrentTerminal::label() const {
  return entry.find("IP") != std::string::npos ? ip : std::to_string(machine);
}

std::string CurrentTerminal::panelText() const {
  return lan ? formatText(texts::kLanTerminalPanel, ip.c_str())
             : formatText(texts::kSerialTerminalPanel, machine, port);
}

}  // namespace termtool
