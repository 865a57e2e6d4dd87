// Where record files and their backups live, and the steps every save shares.
//
// P is the record folder (KQTXTPATH for downloads). The backup folder is
// P + "DownBak"; a backup's name is a prefix ("K", or "DC" for new-type
// downloads in DC mode), the local time as yyyymmddHHMMSS when the name is
// made, and a tail such as "_01.TXT".
//
// A backup never replaces another one. When the name is taken (two downloads
// in one second: two LAN terminals that are both machine 1, or two programs
// downloading side by side), a counter goes before the extension:
// K20261213125742_01.TXT, then K20261213125742_01-2.TXT, -3, ... The files of
// one download (.BIN and .TXT, or .DAT and .TXT) keep one time and counter.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The backup names of one download or conversion: one folder, prefix, time
// (taken when made) and counter.
class BackupNames {
 public:
  BackupNames(std::string folder, std::string prefix);

  // folder + "/" + prefix + time + the tail, the counter ("-2", "-3", ...;
  // none at first) put before the tail's extension.
  std::string path(const std::string& tail) const;

  // Writes a new backup under `tail`, never over an existing file: when the
  // name is taken, moves on to the next counter (also when a name of
  // `partners`, the tails of files still to come, is taken at that counter,
  // so that they can follow on the same one). The path, or nothing with the
  // reason in `failure` (when given); a failed write leaves no file behind.
  std::optional<std::string> write(const std::string& tail, std::string_view content, std::string* failure,
                                   const std::vector<std::string>& partners = {});

 private:
  std::string folder_;
  std::string prefix_;
  std::string time_;
  int counter_ = 1;
};

// The operator sees "系统错误 : " and the reason; gives -9.
int systemError(const std::string& reason);

// The record file's lines to keep: its content when appending to an
// existing file, else nothing. Fails (nothing) when the file cannot be read.
std::optional<std::string> keptContent(const RecordPlace& place);

}  // namespace termlink::records
