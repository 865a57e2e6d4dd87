/*
 * Converts between a terminal entry's text and its five fields, tells entries apart by substrings,
 * and checks the parts an operator types. splitEntry undoes joinEntry as long as no field contains
 * a dash. addressProblem keeps dashes out of the address for that reason.
 */
#include "termtool/terminal_entry.h"

#include <cctype>

#include "termtool/texts.h"

namespace termtool {

EntryKind kindOf(const std::string& entry) {
  auto has = [&](const char* s) { return entry.find(s) != std::string::npos; };
  if (has("IP")) return EntryKind::Lan;
  if (has("KQ") || has("SF")) return EntryKind::Serial;
  if (has("MD")) return EntryKind::Modem;
  return EntryKind::Unknown;
}

std::string joinEntry(const EntryTexts& t) {
  return t.machine + "-" + t.port + "-" + t.type + "-" + t.address + "-" + t.use + "-";
}

EntryTexts splitEntry(const std::string& entry) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t dash; (dash = entry.find('-', start)) != std::string::npos; start = dash + 1) {
    parts.push_back(entry.substr(start, dash - start));
  }
  parts.push_back(entry.substr(start));
  // The trailing dash of a joined entry gives an empty sixth part, which resize drops; an entry
  // with fewer parts is padded with empty texts.
  parts.resize(5);
  return {parts[0], parts[1], parts[2], parts[3], parts[4]};
}

std::string padMachineNumber(const std::string& number) {
  return number.size() == 1 ? "0" + number : number;
}

bool isDottedIpv4(const std::string& text) {
  int parts = 0;
  std::size_t i = 0;
  while (true) {
    std::size_t digits = 0;
    int value = 0;
    // At most four digits are read, so an over-long number is caught by digits > 3 instead of
    // overflowing value.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 4) {
      value = value * 10 + (text[i] - '0');
      ++digits;
      ++i;
    }
    if (digits == 0 || digits > 3 || value > 255) return false;
    ++parts;
    if (i == text.size()) return parts == 4;
    // Any character other than a dot, or a dot after the fourth number, rejects the text, e.g.
    // "1.2.3.4." fails.
    if (text[i] != '.' || parts == 4) return false;
    ++i;
  }
}

std::optional<std::string> addressProblem(const std::string& address, bool lanAddress) {
  if (lanAddress) {
    if (!isDottedIpv4(address)) return std::string(texts::kBadIpAddress);
    return std::nullopt;
  }
  if (address.find_first_of(";-\"") != std::string::npos) return std::string(texts::kBadPhoneNumber);
  return std::nullopt;
}

}  // namespace termtool
