/*
 * Resolves the record folder from the KQTXTPATH setting, falling back to the host folder when the
 * value is empty. Record file paths are built by plain concatenation.
 */
#include "termlink/record_location.h"

#include "platform/host_folder.h"
#include "platform/ini_file.h"

namespace termlink {

std::string recordFolderFrom(const std::string& value) {
  return value.empty() ? velmora::platform::hostFolder() : value;
}

std::string recordFolder() {
  const velmora::platform::IniFile ini(velmora::platform::hostFolder() + kSettingsFileName);
  return recordFolderFrom(ini.readString(kRecordFolderSection, kRecordFolderKey, ""));
}

std::string recordFileIn(const std::string& folder, bool dc) {
  return folder + (dc ? kDcRecordFile : kRecordFile);
}

}  // namespace termlink
