// Staff lists for rosters: CSV lines "card,staff number,name" (UTF-8).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace termctl {

struct StaffEntry {
  int card = 0;
  int staffNumber = 0;  // 0 when the line has none
  std::string name;     // GBK
};

// Lines that do not start with a card number (a header) are skipped; a
// malformed line is an error naming it.
std::optional<std::vector<StaffEntry>> readStaffList(const std::string& path, std::string& error);

}  // namespace termctl
