#include "roster_file.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "command.h"
#include "gbk_text.h"

namespace termctl {

namespace {

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) {
    auto begin = field.find_first_not_of(" \t\r");
    auto end = field.find_last_not_of(" \t\r");
    fields.push_back(begin == std::string::npos ? "" : field.substr(begin, end - begin + 1));
  }
  return fields;
}

}  // namespace

std::optional<std::vector<StaffEntry>> readStaffList(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::vector<StaffEntry> entries;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    auto fields = split(line);
    if (fields.empty() || fields[0].empty() || !std::isdigit(static_cast<unsigned char>(fields[0][0]))) continue;
    StaffEntry e;
    long long card = 0;
    try {
      card = std::stoll(fields[0]);
    } catch (...) {
      card = -1;
    }
    if (card < 0 || card > 0xFFFFFFFFLL || (fields.size() > 1 && !fields[1].empty() &&
                                             !parseInt(fields[1], 0, 65535, e.staffNumber))) {
      error = path + ":" + std::to_string(number) + ": wants card,staff number,name";
      return std::nullopt;
    }
    e.card = static_cast<int>(static_cast<std::uint32_t>(card));
    auto name = utf8ToGbk(fields.size() > 2 ? fields[2] : "");
    if (!name) {
      error = path + ":" + std::to_string(number) + ": the name has characters a terminal cannot show";
      return std::nullopt;
    }
    e.name = *name;
    entries.push_back(e);
  }
  return entries;
}

}  // namespace termctl
