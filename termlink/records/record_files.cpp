#include "termlink/records/record_files.h"

#include "platform/clock.h"
#include "platform/host_folder.h"
#include "termlink/errors.h"
#include "termlink/hooks.h"
#include "termlink/library_state.h"
#include "termlink/records/record_file_io.h"
#include "termlink/records/record_texts.h"

namespace termlink::records {

RecordPlace downloadPlace() {
  const auto& settings = lib().settings;
  const std::string& p = settings.KQTXTPATH;
  return {p, recordFileIn(p, lib().dcMode), settings.ISOVERFILE == 0};
}

std::optional<std::string> backupFolder(const std::string& p, WhenMissing tell) {
  const std::string folder = p + kBackupFolder;
  if (velmora::platform::ensureFolder(folder)) return folder;
  if (tell == WhenMissing::TellOperator) hooks::message("", errorText(kErrBackupFolder));
  return std::nullopt;
}

std::string backupName(const std::string& folder, const std::string& prefix, const std::string& suffix) {
  return folder + "/" + prefix + velmora::platform::formatLocalNow("%Y%m%d%H%M%S") + suffix;
}

int systemError(const std::string& reason) {
  hooks::message("", std::string(texts::kSystemError) + reason);
  return kErrSaveFile;
}

std::optional<std::string> keptContent(const RecordPlace& place) {
  if (!place.append || !fileExists(place.recordFile)) return std::string();
  return readFile(place.recordFile);
}

int writeBackup(const std::string& path, const std::string& content) {
  std::string failure;
  return writeFile(path, content, &failure) ? 0 : systemError(failure);
}

}  // namespace termlink::records
