/*
 * Reads and writes the tool's settings through one IniFile whose path is chosen once at
 * construction; terminal entries go through parseTerminalList and formatTerminalList under [Hard]
 * JH.
 */
#include "termtool/zc_config.h"

#include <sys/stat.h>

#include "termtool/terminal_list.h"

namespace termtool {

namespace {

std::string settingsPath(const std::string& hostFolder) {
  const std::string inSys = hostFolder + "SYS/ZC.ini";
  struct stat st {};
  // Only an existing regular file counts; a missing file or a directory of that name falls back to
  // the host folder.
  return ::stat(inSys.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? inSys : hostFolder + "ZC.ini";
}

}  // namespace

ZcConfig::ZcConfig(const std::string& hostFolder) : ini_(settingsPath(hostFolder)) {}

std::vector<std::string> ZcConfig::terminalList() const {
  // A missing key gives an empty string to parse.
  return parseTerminalList(ini_.readString("Hard", "JH", ""));
}

bool ZcConfig::saveTerminalList(const std::vector<std::string>& entries) const {
  return ini_.write("Hard", "JH", formatTerminalList(entries));
}

// A missing key reads as "1", so ALLCard counts as enabled unless it is set to 0.
bool ZcConfig::allCardEnabled() const { return ini_.readString("hard", "ALLCard", "1") != "0"; }

std::vector<std::string> ZcConfig::typeChoices() const {
  return {text("011021", "KQ:考勤"), text("011022", "SF:售饭"), text("011027", "MD:MODEM机"),
          text("011028", "IP:IP机")};
}

std::vector<std::string> ZcConfig::useChoices() const {
  return {text("011023", "A:In_out"), text("011024", "I:Only In"), text("011025", "O:Only out")};
}

std::string ZcConfig::text(const char* key, const char* fallback) const {
  return ini_.readString("FMhard", key, fallback);
}

std::optional<std::string> ZcConfig::textIfSet(const char* key) const { return ini_.read("FMhard", key); }

}  // namespace termtool
