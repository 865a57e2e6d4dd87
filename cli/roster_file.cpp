/*
 * Reads a staff-list CSV into StaffEntry values, all or nothing. readStaffList walks the file line
 * by line and drops a leading byte-order mark, blank lines, and a first non-digit line taken as a
 * header. Every other line goes to entryOf, which splits it with split and checks the card, the
 * staff number and the name. The first bad line ends the read with an error naming the file and
 * the line number.
 */
#include "roster_file.h"

#include <cctype>
#include <fstream>

#include "command.h"
#include "gbk_text.h"
#include "path_arguments.h"

namespace termctl {

namespace {

// Cuts at every comma and trims spaces, tabs and carriage returns from each field; an all-blank
// field becomes "". For example "1002,,Li\r" gives "1002", "" and "Li". At least one field always
// comes back, so callers read fields[0] without a size check.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    std::string field = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const auto begin = field.find_first_not_of(" \t\r");
    const auto end = field.find_last_not_of(" \t\r");
    fields.push_back(begin == std::string::npos ? "" : field.substr(begin, end - begin + 1));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

bool startsWithDigit(const std::string& text) {
  return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
}

// One entry line; the reason it is not one otherwise.
std::optional<StaffEntry> entryOf(const std::string& line, std::string& reason) {
  const auto fields = split(line);
  if (fields.size() > 3) {
    reason = "more than three fields (card,staff number,name)";
    return std::nullopt;
  }
  StaffEntry e;
  if (!parseCard(fields[0], e.card)) {
    reason = "the card is not a number 0..4294967295: '" + fields[0] + "'";
    return std::nullopt;
  }
  // An empty second field leaves staffNumber at 0, so "1002,,Li" is accepted.
  if (fields.size() > 1 && !fields[1].empty() && !parseInt(fields[1], 0, 65535, e.staffNumber)) {
    reason = "the staff number is not a number 0..65535: '" + fields[1] + "'";
    return std::nullopt;
  }
  // A line without a third field converts "", giving an empty name.
  auto name = utf8ToGbk(fields.size() > 2 ? fields[2] : "");
  if (!name) {
    reason = "the name has characters a terminal cannot show";
    return std::nullopt;
  }
  e.name = *name;
  return e;
}

}  // namespace

std::optional<std::vector<StaffEntry>> readStaffList(const std::string& path, std::string& error) {
  if (!checkReadableFile(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::vector<StaffEntry> entries;
  std::string line;
  bool first = true;
  for (int number = 1; std::getline(in, line); ++number) {
    // Only the first line is checked, and the mark's three bytes are cut before the blank and
    // header tests see the line.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a byte-order mark
    if (isBlank(line)) continue;
    // `first` is cleared by the first non-blank line, so a header may follow blank lines. A
    // non-digit line further down is parsed as an entry and fails.
    const bool header = first && !startsWithDigit(split(line)[0]);
    first = false;
    if (header) continue;
    std::string reason;
    auto entry = entryOf(line, reason);
    if (!entry) {
      error = path + ":" + std::to_string(number) + ": " + reason;
      return std::nullopt;
    }
    entries.push_back(*entry);
  }
  // getline stopping at end of file sets eof and fail but not bad, so only a read error reaches
  // this branch.
  if (in.bad()) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  if (entries.empty()) {
    error = path + " holds no entries (card,staff number,name)";
    return std::nullopt;
  }
  return entries;
}

}  // namespace termctl
