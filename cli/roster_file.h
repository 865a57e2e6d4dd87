// Staff lists for rosters: CSV lines "card,staff number,name" (UTF-8).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace termctl {

struct StaffEntry {
  int card = 0;         // the 32 bits of a card number 0..4294967295
  int staffNumber = 0;  // 0 when the line has none
  std::string name;     // GBK
};

// The file must be a regular, readable file. Blank lines are skipped, and so
// is a first line that does not start with a digit (a header). Every other
// line is "CARD", "CARD,STAFF" or "CARD,STAFF,NAME": CARD decimal digits
// 0..4294967295, STAFF empty or 0..65535, NAME text a terminal can show.
// Any other line makes the whole list an error naming the file and the line;
// so does a list without entries.
std::optional<std::vector<StaffEntry>> readStaffList(const std::string& path, std::string& error);

}  // namespace termctl
