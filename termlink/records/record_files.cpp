/*
 * Locates the download record folder and file from the library settings, makes the backup folder,
 * names and writes backups that never replace an existing file, reports save errors and reads what
 * an appended record file keeps. A BackupNames object fixes its folder, prefix and a
 * second-resolution local time when it is made. Its counter lives across write calls, so a
 * download makes one object, writes its first file with the later tails as partners, then writes
 * those tails on the counter that first write settled on.
 */
#include "termlink/records/record_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "platform/clock.h"
#include "platform/host_folder.h"
#include "termlink/errors.h"
#include "termlink/hooks.h"
#include "termlink/library_state.h"
#include "termlink/records/record_file_io.h"
#include "termlink/records/record_texts.h"

namespace termlink::records {

namespace {

// A bound on the counter, so that a folder that refuses every name in an odd
// way cannot keep a download trying.
constexpr int kMostBackupsAtOneTime = 10000;

}  // namespace

RecordPlace downloadPlace() {
  const auto& settings = lib().settings;
  const std::string& p = settings.KQTXTPATH;
  // append is true only for ISOVERFILE 0; any other value replaces the record file.
  return {p, recordFileIn(p, lib().dcMode), settings.ISOVERFILE == 0};
}

std::optional<std::string> backupFolder(const std::string& p, WhenMissing tell) {
  const std::string folder = p + kBackupFolder;
  if (velmora::platform::ensureFolder(folder)) return folder;
  if (tell == WhenMissing::TellOperator) hooks::message("", errorText(kErrBackupFolder));
  return std::nullopt;
}

BackupNames::BackupNames(std::string folder, std::string prefix)
    : folder_(std::move(folder)), prefix_(std::move(prefix)), time_(velmora::platform::formatLocalNow("%Y%m%d%H%M%S")) {}

std::string BackupNames::path(const std::string& tail) const {
  const auto dot = tail.rfind('.');
  // Counter 1 adds nothing; with tail "_01.TXT" and counter 2 the name ends "_01-2.TXT". rfind
  // puts the counter before the last dot only, and a tail without a dot gets it at its end.
  const std::string counter = counter_ > 1 ? "-" + std::to_string(counter_) : "";
  if (dot == std::string::npos) return folder_ + "/" + prefix_ + time_ + tail + counter;
  return folder_ + "/" + prefix_ + time_ + tail.substr(0, dot) + counter + tail.substr(dot);
}

std::optional<std::string> BackupNames::write(const std::string& tail, std::string_view content, std::string* failure,
                                               const std::vector<std::string>& partners) {
  // counter_ is never reset, so each call starts at the counter the previous call ended on; the
  // bound ends the loop after 10000.
  for (; counter_ <= kMostBackupsAtOneTime; ++counter_) {
    const bool partnerTaken = std::any_of(partners.begin(), partners.end(), [&](const std::string& partner) {
      struct stat info {};
      // lstat counts anything at the name, a symbolic link included, as taken.
      return ::lstat(path(partner).c_str(), &info) == 0;
    });
    if (partnerTaken) continue;
    switch (writeNewFile(path(tail), content, failure)) {
      // Written leaves counter_ where it is, so path() of the partner tails names this same
      // counter.
      case NewFile::Written: return path(tail);
      case NewFile::NameTaken: continue;
      case NewFile::Failed: return std::nullopt;
    }
  }
  // counter_ is 10001 here, so the reported name is one past the last one tried.
  if (failure != nullptr) *failure = "Cannot write file \"" + path(tail) + "\". Too many backups of this second.";
  return std::nullopt;
}

int systemError(const std::string& reason) {
  hooks::message("", std::string(texts::kSystemError) + reason);
  return kErrSaveFile;
}

std::optional<std::string> keptContent(const RecordPlace& place) {
  // Not appending, or appending to a file not yet there, keeps nothing (an empty string); only a
  // file that exists but cannot be read gives nullopt.
  if (!place.append || !fileExists(place.recordFile)) return std::string();
  return readFile(place.recordFile);
}

}  // namespace termlink::records
