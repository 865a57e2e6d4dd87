/*
 * Reads and writes the line files of the record page and derives file names from them. Export
 * names get a text extension unless they already end in one. The converted file of a raw file is
 * looked up in both extension cases. isRealtimeRecord trims a real-time answer and rejects empty
 * or all-zero text.
 */
#include "termtool/record_files.h"

#include <strings.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/host_folder.h"
#include "termtool/current_terminal.h"

namespace termtool {

namespace {

bool endsWithNoCase(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         ::strcasecmp(text.c_str() + text.size() - suffix.size(), suffix.c_str()) == 0;
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::optional<std::vector<std::string>> readLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // A line ended by CR LF loses the CR, so both line ends give the same text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  // Only a read error makes the result empty, not reaching the end; a file without lines yields an
  // empty vector.
  if (in.bad()) return std::nullopt;
  return lines;
}

bool writeLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const auto& line : lines) out << line << "\r\n";
  out.close();
  return !out.fail();
}

std::string exportPath(const std::string& chosen) {
  return endsWithNoCase(chosen, ".TXT") ? chosen : chosen + ".txt";
}

std::string convertedPath(const std::string& rawPath) {
  const std::string folder = velmora::platform::folderOf(rawPath);
  const std::string name = rawPath.substr(folder.size());
  // A name of 4 characters or fewer gives an empty stem, e.g. "A.DAT" gives "A" but "AB" gives "".
  const std::string stem = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
  const std::string lower = folder + stem + ".txt";
  const std::string upper = folder + stem + ".TXT";
  // The upper-case name is taken only when it exists and the lower-case one does not; otherwise
  // the lower-case name is returned, even if neither exists.
  return !fileExists(lower) && fileExists(upper) ? upper : lower;
}

bool isRealtimeRecord(const std::string& line) {
  const std::string t = trimmed(line);
  return !t.empty() && t != "00000000000000000000";
}

}  // namespace termtool
