/*
 * Locates the library's record file. recordFilePath asks termlink for the expected path, and
 * findRecordFile scans that path's folder for a regular file with the same name, ignoring case.
 */
#include "drivers/rb20/record_file.h"

#include <strings.h>

#include <filesystem>

#include "termlink/record_location.h"

namespace velmora::drivers::rb20 {

std::string recordFilePath() { return termlink::recordFileIn(termlink::recordFolder()); }

std::optional<std::string> findRecordFile(const std::string& path) {
  const std::filesystem::path wanted(path);
  const std::string name = wanted.filename().string();
  const std::filesystem::path folder = wanted.has_parent_path() ? wanted.parent_path() : ".";
  std::error_code ec;
  // With the error_code overload, a missing or unreadable folder yields no entries, so the result
  // is nothing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (::strcasecmp(entry.path().filename().c_str(), name.c_str()) == 0 && entry.is_regular_file(ec))
      return entry.path().string();
  }
  return std::nullopt;
}

}  // namespace velmora::drivers::rb20
