#include "drivers/rb20/record_file.h"

#include <strings.h>

#include <filesystem>

#include "platform/host_folder.h"
#include "platform/ini_file.h"

namespace velmora::drivers::rb20 {

std::string recordFolder() {
  const std::string host = platform::hostFolder();
  std::string folder = platform::IniFile(host + "KQDLL.INI").readString("PARAM", "KQTXTPATH", "");
  if (folder.empty()) return host;
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::optional<std::string> findRecordFile(const std::string& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (::strcasecmp(name.c_str(), "kqrec.txt") == 0 && entry.is_regular_file(ec)) return entry.path().string();
  }
  return std::nullopt;
}

}  // namespace velmora::drivers::rb20
