// The tool's own settings file ZC.ini: "SYS/ZC.ini" under the host folder
// when that file exists, else "ZC.ini" in the host folder itself (created
// there at the first save). Holds the terminal list, the type and use
// choices and the texts of [FMhard].
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ini_file.h"

namespace termtool {

class ZcConfig {
 public:
  explicit ZcConfig(const std::string& hostFolder);

  const std::string& path() const { return ini_.path(); }

  std::vector<std::string> terminalList() const;
  bool saveTerminalList(const std::vector<std::string>& entries) const;

  // [hard] ALLCard is not "0".
  bool allCardEnabled() const;
  // The four type choices (KQ, SF, MD, IP) and the three use choices.
  std::vector<std::string> typeChoices() const;
  std::vector<std::string> useChoices() const;
  // A text of [FMhard], or `fallback` when it is missing.
  std::string text(const char* key, const char* fallback) const;
  // A text of [FMhard], or nothing when it is missing.
  std::optional<std::string> textIfSet(const char* key) const;

 private:
  velmora::platform::IniFile ini_;
};

}  // namespace termtool
