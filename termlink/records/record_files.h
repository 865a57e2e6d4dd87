// Where record files and their backups live, and the steps every save shares.
//
// P is the record folder (KQTXTPATH for downloads). The backup folder is
// P + "DownBak"; a backup's name is a prefix ("K", or "DC" for new-type
// downloads in DC mode), the local time as yyyymmddHHMMSS when the name is
// made, and a suffix such as "_01.TXT".
#pragma once

#include <optional>
#include <string>

#include "termlink/record_location.h"

namespace termlink::records {

struct RecordPlace {
  std::string folder;      // P
  std::string recordFile;  // the file the lines go to
  bool append = false;     // keep the file's lines and add the new ones after them
};

// Downloads: P = KQTXTPATH, P + "KQREC.TXT" (DC mode: "DCREC.TXT"),
// appending when ISOVERFILE is 0.
RecordPlace downloadPlace();

// Whether the operator hears of a backup folder that cannot be made.
enum class WhenMissing { Quiet, TellOperator };

// P + "DownBak", made when missing; nothing when it cannot be made, and the
// operator may then see the text of code -1.
std::optional<std::string> backupFolder(const std::string& p, WhenMissing tell);

// folder + "/" + prefix + the local time + suffix.
std::string backupName(const std::string& folder, const std::string& prefix, const std::string& suffix);

// The operator sees "系统错误 : " and the reason; gives -9.
int systemError(const std::string& reason);

// The record file's lines to keep: its content when appending to an
// existing file, else nothing. Fails (nothing) when the file cannot be read.
std::optional<std::string> keptContent(const RecordPlace& place);

// Writes a backup (in one piece, replacing any file of that name); -9 after
// telling the operator when it fails, else 0.
int writeBackup(const std::string& path, const std::string& content);

}  // namespace termlink::records
