/*
 * Keeps one function-local LibraryState for the process and fills it at load time: settings from
 * the settings file and a daily communication log name under the host folder.
 */
#include "termlink/library_state.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/host_folder.h"

namespace termlink {

LibraryState& lib() {
  static LibraryState state;
  return state;
}

void loadLibrary() {
  LibraryState& s = lib();
  s.settings = readSettingsFile();
  const std::string logFolder = velmora::platform::hostFolder() + "log";
  velmora::platform::ensureFolder(logFolder);
  s.logFileName = logFolder + "/KqDll" + velmora::platform::formatLocalNow("%Y%m%d") + ".log";
}

void reloadSettings() { lib().settings = readSettingsFile(); }

const char* textResult(const std::string& text) {
  char* buf = lib().textResult;
  // Longer texts are cut to 1023 bytes to leave room for the terminator; each call overwrites the
  // previous result.
  std::size_t n = text.size() < kTextResultSize - 1 ? text.size() : kTextResultSize - 1;
  std::memcpy(buf, text.data(), n);
  buf[n] = '\0';
  return buf;
}

}  // namespace termlink
